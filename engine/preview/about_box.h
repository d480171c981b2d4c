// The about box of the preview window: the product's version, the rights
// notice with the current year, the maker's logo and its web and mail links.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QToolButton;

namespace lumeck {

// The maker's addresses (settings of the box).
inline constexpr const char* makerWebAddress = "https://www.ostrel.example/";
inline constexpr const char* makerMailAddress = "info@ostrel.example";

class TlkScreen : public QDialog {
    Q_OBJECT
public:
    // showInfo: TOOLBAR= did not hide the help (its link labels show).
    explicit TlkScreen(bool showInfo, QWidget* parent = nullptr);

    // Paint: the links follow showInfo, the version is set and every "%" of
    // the notice becomes the current year.
    void FormPaint();
    // Opens the maker's web address with the desktop's opener.
    void openWebSite();
    void Label7Click() { openWebSite(); }
    void SpeedButton1Click() { close(); }

    QLabel* AdvPicture1;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* versionInfo;
    QLabel* noticeLabel;
    QLabel* Label5;
    QLabel* ProUrlLabel1;
    QLabel* ProUrlLabel2;
    QToolButton* SpeedButton1;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showInfo_;
};

}  // namespace lumeck
