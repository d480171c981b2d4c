#include "print_progress.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace lumeck {

TPPPrnPrgDlg::TPPPrnPrgDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("PPPrnPrgDlg");
    setWindowTitle("Print Progress");
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    setFont(f);
    setFixedSize(293, 133);

    Bevel = new QFrame(this);
    Bevel->setObjectName("Bevel");
    Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel->setGeometry(8, 8, 277, 57);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStatus->setGeometry(20, 20, 249, 13);

    lblPageNumber = new QLabel(this);
    lblPageNumber->setObjectName("lblPageNumber");
    lblPageNumber->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPageNumber->setGeometry(20, 40, 253, 13);

    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName("ProgBar");
    ProgBar->setGeometry(8, 76, 277, 13);
    ProgBar->setRange(0, 10);
    ProgBar->setValue(0);
    ProgBar->setTextVisible(false);

    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(109, 100, 75, 25);
    btnCancel->setDefault(true);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TPPPrnPrgDlg::reject() {
    if (btnCancel->isEnabled() && btnCancel->isVisible()) btnCancel->click();
}

std::string progressPageLabel(const std::string& pageText, const std::string& ofText,
                              unsigned pageNo, unsigned fromPage, unsigned toPage,
                              unsigned copies) {
    std::string label = pageText + " " + std::to_string(pageNo);
    if (fromPage == 1) label += " " + ofText + " " + std::to_string(toPage - fromPage + 1);
    if (copies > 1) label += " x " + std::to_string(copies) + " Copies";
    return label;
}

}  // namespace lumeck
