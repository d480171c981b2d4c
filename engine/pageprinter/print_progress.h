// The print progress dialog: a status line, the page being sent, a progress
// bar and a Cancel button. It is shown without being modal, so it never
// waits for anyone; the print loop lets the message loop run once per page
// so that a Cancel click gets through.
#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lumeck {

class TPPPrnPrgDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPPPrnPrgDlg(QWidget* parent = nullptr);

    QFrame* Bevel;
    QLabel* lblStatus;
    QLabel* lblPageNumber;
    QProgressBar* ProgBar;
    QPushButton* btnCancel;

protected:
    // Escape works as the Cancel button (when it is there); it never just
    // hides the dialog in the middle of a print.
    void reject() override;
};

// The page line of the dialog: "Page 3", or, for a range that starts at
// page 1, "Page 3 of 10"; with more than one copy " x 2 Copies" follows.
std::string progressPageLabel(const std::string& pageText, const std::string& ofText,
                              unsigned pageNo, unsigned fromPage, unsigned toPage,
                              unsigned copies);

}  // namespace lumeck
