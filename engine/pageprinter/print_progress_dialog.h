// The print progress dialog: a status line, the page being sent, a progress
// bar and a Cancel button. It is shown without being modal, so it never
// waits for anyone; the print loop lets the message loop run once per page
// so that a Cancel click gets through.
#pragma once

#include "print_progress.h"

#include <QDialog>

#include <functional>
#include <memory>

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

// The progress of a print in a TPPPrnPrgDlg. Every step sets the dialog's
// texts and advances its bar, so they always name the page being sent; the
// dialog is painted only when its throttle says so (at most about ten times
// a second, the first step at once), and once more with the last step
// before it closes when that step was not painted yet.
class TPrintProgressDialog : public TPrintProgress {
public:
    explicit TPrintProgressDialog(std::function<void()> onCancel, ProgressThrottle::Clock clock = {});
    ~TPrintProgressDialog() override;

    void step(const PrintProgressStep& step) override;
    void finish() override;
    // The dialog while a print shows it; nullptr otherwise.
    TPPPrnPrgDlg* Dialog() const { return dialog_.get(); }

private:
    void paintNow();

    std::function<void()> onCancel_;
    ProgressThrottle throttle_;
    std::unique_ptr<TPPPrnPrgDlg> dialog_;
    bool unpainted_ = false;  // the last step has not been painted yet
};

}  // namespace lumeck
