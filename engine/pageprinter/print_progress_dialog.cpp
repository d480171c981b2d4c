/*
 * Shows a print's progress in a small window that lives from the first step to finish. Each step
 * updates the texts and the bar with painting switched off, then asks the throttle whether to
 * paint at once. unpainted_ remembers that the latest texts have not been drawn yet, so finish can
 * still show them. A press of the button goes to the onCancel callback, which may be empty.
 */
#include "print_progress_dialog.h"

#include "platform/text_codec.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace lumeck {

// The window hints leave a title bar without the usual system buttons. The child widgets belong to
// the dialog through their Qt parent, so the member pointers must not be deleted.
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

    // There may be no primary screen. Centring needs the final size, so it comes after
    // setFixedSize.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// QDialog calls this for the Escape key. Passing it on as a button press keeps the window open and
// reports the cancel through the same path; without a usable button, Escape does nothing.
void TPPPrnPrgDlg::reject() {
    if (btnCancel->isEnabled() && btnCancel->isVisible()) btnCancel->click();
}

TPrintProgressDialog::TPrintProgressDialog(std::function<void()> onCancel, ProgressThrottle::Clock clock)
    : onCancel_(std::move(onCancel)), throttle_(std::move(clock)) {}

TPrintProgressDialog::~TPrintProgressDialog() = default;

void TPrintProgressDialog::step(const PrintProgressStep& s) {
    if (!dialog_) {
        dialog_ = std::make_unique<TPPPrnPrgDlg>();
        TPPPrnPrgDlg* dlg = dialog_.get();
        // The dialog is the context object, so the connection ends with it. The captured object
        // owns the dialog and therefore outlives the connection.
        QObject::connect(dlg->btnCancel, &QPushButton::clicked, dlg, [this] {
            if (onCancel_) onCancel_();
        });
        dlg->btnCancel->setText(toQString(s.cancelText));
        // Caption and visibility of the button are taken from the first step; later steps do not
        // change them. At 96 dpi the window is cut to 98 pixels, just above the button's top at
        // 100.
        if (!s.showCancel) {
            dlg->btnCancel->setEnabled(false);
            dlg->btnCancel->hide();
            dlg->setFixedHeight(98 * dlg->logicalDpiY() / 96);
        }
        // Makes the first step of a new print paint at once, even right after the previous print.
        throttle_.restart();
    }
    TPPPrnPrgDlg* dlg = dialog_.get();
    // Between paints the texts change without scheduling paints of their
    // own, so the message loop that runs between pages does not paint them
    // either.
    dlg->setUpdatesEnabled(false);
    dlg->show();
    dlg->setWindowTitle(toQString(s.title));
    dlg->lblStatus->setText(toQString(s.status));
    // The maximum is set before the value, because QProgressBar ignores a value outside its range.
    // The bar counts calls: 2 copies of 10 pages fill it at the 20th step, and further steps leave
    // it full.
    dlg->ProgBar->setMaximum(std::max(s.maximum, 0));
    dlg->ProgBar->setValue(std::min(dlg->ProgBar->value() + 1, dlg->ProgBar->maximum()));
    dlg->lblPageNumber->setText(toQString(s.pageLabel));
    unpainted_ = true;
    if (throttle_.due()) paintNow();
}

// Needs an existing dialog. repaint draws immediately instead of waiting for the event loop, which
// may not run while a page is printing.
void TPrintProgressDialog::paintNow() {
    dialog_->setUpdatesEnabled(true);
    dialog_->repaint();
    unpainted_ = false;
}

void TPrintProgressDialog::finish() {
    // Nothing to do when no step came or finish has already run.
    if (!dialog_) return;
    if (dialog_->isVisible()) {
        // The throttle may have held back the last step, so its texts are drawn before the window
        // goes.
        if (unpainted_) paintNow();
        dialog_->close();
    }
    dialog_.reset();
    unpainted_ = false;
}

std::unique_ptr<TPrintProgress> makePrintProgressDialog(std::function<void()> onCancel,
                                                        ProgressThrottle::Clock clock) {
    return std::make_unique<TPrintProgressDialog>(std::move(onCancel), std::move(clock));
}

}  // namespace lumeck
