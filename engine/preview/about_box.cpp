/*
 * Builds and paints a box of fixed size whose labels stand at absolute positions over a background
 * drawn by hand. The constructor creates the child widgets, with both pictures painted into
 * pixmaps at run time. Each paint draws the background first and then calls FormPaint, which fills
 * in the version and the year and hides the links if the box was opened without them. Clicks on a
 * link or on the logo end in openWithDesktop, the logo's by way of an event filter because a plain
 * label has no click signal.
 */
#include "about_box.h"

#include "toolbar_glyphs.h"

#include "platform/process.h"
#include "report/interpreter.h"

#include <QDate>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace lumeck {

namespace {

// The product picture: a stack of pages and the product's name.
QPixmap productPicture() {
    QPixmap picture(217, 105);
    // A new pixmap holds undefined pixels. The transparent fill clears them and lets the box's
    // gradient show around the drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Back to front, so the white sheet at 8,10 is painted last and covers the grey ones; the
    // rearmost starts at 22,22.
    for (int i = 2; i >= 0; --i) {
        const QRectF sheet(8 + i * 7, 10 + i * 6, 52, 70);
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(i == 0 ? QColor(255, 255, 255) : QColor(225, 225, 230));
        p.drawRect(sheet);
    }
    p.setPen(QPen(QColor(130, 130, 140), 1.5));
    // The text lines run from y 22 to 67, inside the front sheet, which spans 10 to 80.
    for (int line = 0; line < 6; ++line) p.drawLine(QPointF(15, 22 + line * 9), QPointF(52, 22 + line * 9));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 40, 110));
    p.drawText(QRectF(80, 20, 137, 45), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Morvane"));
    font.setPixelSize(13);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(80, 62, 137, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("report preview"));
    return picture;
}

// The maker's logo: a ring with the maker's initial.
QPixmap makerLogo() {
    QPixmap logo(96, 96);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 8-pixel pen falls outside the ellipse, so the ring reaches from 6 to 90 and
    // stays inside the 96-pixel picture.
    p.setPen(QPen(QColor(20, 60, 140), 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 10, 76, 76));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(180, 70, 30));
    p.drawText(QRectF(10, 10, 76, 76), Qt::AlignCenter, QStringLiteral("O"));
    return logo;
}

// The font size is in pixels, not points, so the text keeps fitting its fixed geometry whatever
// the screen's resolution. The parent owns the label.
QLabel* label(QWidget* parent, const QString& text, const QString& family, int pixels, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    QFont font(family);
    font.setPixelSize(pixels);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

QLabel* link(QWidget* parent, const QString& caption, const QString& address) {
    auto* l = label(parent, QString(), QStringLiteral("Arial"), 13, Qt::white);
    // Both values go into one arg call, so a percent sequence inside the address is not taken for
    // the second placeholder. Escaping keeps quotes and angle brackets from breaking the markup.
    l->setText(QStringLiteral("<a href=\"%1\" style=\"color: white;\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()));
    l->setTextFormat(Qt::RichText);
    // With external links switched on, Qt would open the address itself and not emit
    // linkActivated, and the handler below would not run.
    l->setOpenExternalLinks(false);
    l->setCursor(Qt::PointingHandCursor);
    QObject::connect(l, &QLabel::linkActivated, l, [](const QString& target) { openWithDesktop(target.toStdString()); });
    return l;
}

}  // namespace

TlkScreen::TlkScreen(bool showInfo, QWidget* parent) : QDialog(parent), showInfo_(showInfo) {
    setObjectName(QStringLiteral("lkScreen"));
    setWindowTitle(QStringLiteral("Morvane INFO."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The children have fixed coordinates and no layout, so the box must not be resized. The right
    // and bottom positions below are computed from these same numbers.
    setFixedSize(641, 428);

    AdvPicture1 = new QLabel(this);
    AdvPicture1->setPixmap(productPicture());
    AdvPicture1->setGeometry(8, 8, 217, 105);

    Image1 = new QLabel(this);
    Image1->setPixmap(makerLogo());
    Image1->setGeometry(641 - 8 - 96, 8, 96, 96);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QString::fromLatin1(makerWebAddress));
    Image1->installEventFilter(this);

    Label2 = label(this, QStringLiteral("Professional tool to preview and print reports."), QStringLiteral("Arial"), 13,
                   Qt::blue);
    QFont italic = Label2->font();
    italic.setItalic(true);
    Label2->setFont(italic);
    Label2->setGeometry(24, 130, 400, 20);

    versionInfo = label(this, QString(), QStringLiteral("Comic Sans MS"), 21, QColor(0, 0, 128));
    versionInfo->setGeometry(24, 160, 400, 30);

    // The percent sign is a placeholder that FormPaint replaces with the current year.
    noticeLabel = label(this, QStringLiteral("Copyright (C) 2003-% Ostrel. All rights reserved."),
                        QStringLiteral("Comic Sans MS"), 13, Qt::black);
    QFont notice = noticeLabel->font();
    notice.setBold(true);
    notice.setUnderline(true);
    noticeLabel->setFont(notice);
    noticeLabel->setGeometry(24, 200, 590, 22);

    Label5 = label(this, QStringLiteral("Ostrel"), QStringLiteral("Arial"), 16, Qt::black);
    Label5->setGeometry(48, 262, 300, 24);
    ProUrlLabel1 = link(this, QString::fromLatin1(makerWebAddress), QString::fromLatin1(makerWebAddress));
    ProUrlLabel1->setGeometry(48, 294, 400, 22);
    ProUrlLabel2 = link(this, QString::fromLatin1(makerMailAddress), QStringLiteral("mailto:") + makerMailAddress);
    ProUrlLabel2->setGeometry(48, 322, 400, 22);
    auto* shadow = new QGraphicsDropShadowEffect(ProUrlLabel2);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(2);
    shadow->setColor(QColor(40, 40, 40));
    ProUrlLabel2->setGraphicsEffect(shadow);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(toolbarGlyph(Glyph::Exit));
    SpeedButton1->setIconSize(QSize(24, 24));
    SpeedButton1->setToolTip(QStringLiteral("Exit."));
    SpeedButton1->setGeometry(641 - 8 - 36, 428 - 8 - 36, 36, 36);
    connect(SpeedButton1, &QToolButton::clicked, this, &TlkScreen::SpeedButton1Click);
}

void TlkScreen::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The background runs from the top left corner down to the right.
    QLinearGradient ramp(QPointF(0, 0), QPointF(width(), height()));
    ramp.setColorAt(0, QColor(102, 102, 102));
    ramp.setColorAt(1, QColor(177, 177, 177));
    // Covers the whole area before the panel is drawn over it; the other order would hide the
    // panel.
    p.fillRect(rect(), ramp);
    // The panel of the lower half.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(QColor(255, 255, 218));
    // The panel spans y 250 to 360 and lies behind the maker's name and both links, which end at y
    // 344. Move them together.
    p.drawRoundedRect(QRectF(24, 250, 593, 110), 12, 12);
    // Ended before the base class paints, since a widget can have only one active painter at a
    // time.
    p.end();
    FormPaint();
    QDialog::paintEvent(event);
}

// Runs on every paint, so it must settle: a label's text is set only if it would change, because a
// change asks for a new paint. After the first run the notice has no percent sign left.
void TlkScreen::FormPaint() {
    if (!showInfo_) {
        ProUrlLabel1->hide();
        ProUrlLabel2->hide();
    }
    const QString version = QStringLiteral("Version ") + QString::fromLatin1(versionText);
    if (versionInfo->text() != version) versionInfo->setText(version);
    const QString notice = noticeLabel->text();
    if (notice.contains(QLatin1Char('%')))
        noticeLabel->setText(QString(notice).replace(QLatin1Char('%'), QString::number(QDate::currentDate().year())));
}

void TlkScreen::openWebSite() { openWithDesktop(makerWebAddress); }

bool TlkScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only the release of the left button counts. It is consumed here; all other events go on to
    // the base class.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label7Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lumeck
