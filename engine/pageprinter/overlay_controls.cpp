// The controls laid over the sensitive areas of the shown page: built by the
// first paint of the page, placed for the zoom at every paint, dropped when
// another page is shown (page_printer.cpp). A fill-in field keeps its
// area's Value up to date at every change, so what was typed stays with the
// area when the page goes and comes back with it.
#include "overlay_controls.h"

#include "page_printer.h"
#include "platform/font_metrics.h"
#include "platform/messages.h"
#include "platform/text_codec.h"
#include "util/strings.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>

namespace lumeck {

namespace {

constexpr const char* caption = "TPagePrinter";
// The dynamic property that holds a control's tag.
constexpr const char* tagProperty = "lumeckTag";
// The link label's address: the area's action, bytes as the report gave them.
constexpr const char* addressProperty = "lumeckAddress";
// The background of the fill-in fields ($CEFFFF: red 255, green 255, blue 206).
const QColor fieldColor(255, 255, 206);
// A single-line field takes at most this many characters from the keyboard
// (a longer value from the report is kept whole).
constexpr int fieldMaxLength = 256;

QColor toQColor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// The area's font at the zoom, with its styles; underlined for a link.
QFont overlayFont(const Font& f, unsigned zoom, bool underline) {
    QFont font(QString::fromStdString(resolvedFamily(f.name)));
    font.setPointSize(overlayFontSize(f.size, zoom));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline || underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

// What a fill-in control shows of its area's value, and the value its text
// stands for: a memo's lines are the value's CR LF line breaks.
QString shownValue(const TSensitive& area, bool memo) {
    return toQString(memo ? replaceAll(area.Value, "\r\n", "\n") : area.Value, area.Font.charset);
}

std::string valueOf(const QWidget* control, int charset) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return fromQString(edit->text(), charset);
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return replaceAll(fromQString(memo->toPlainText(), charset), "\n", "\r\n");
    return {};
}

// Puts the area's value into its field without telling the field's change
// handler (the value is the area's already).
void showValueIn(QWidget* control, const TSensitive& area) {
    if (valueOf(control, area.Font.charset) == area.Value) return;
    const QSignalBlocker quiet(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString text = shownValue(area, false);
        edit->setMaxLength(std::max(fieldMaxLength, int(text.size())));
        edit->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText(shownValue(area, true));
    }
}

void setHint(QWidget* control, const TSensitive& area) {
    if (!area.Hint.empty()) control->setToolTip(plainToolTip(toQString(area.Hint, area.Font.charset)));
}

void setTextColor(QWidget* control, QPalette::ColorRole role, const Font& f) {
    QPalette pal = control->palette();
    pal.setColor(role, toQColor(f.color));
    control->setPalette(pal);
}

void setFieldLook(QWidget* field, const Font& f) {
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, fieldColor);
    pal.setColor(QPalette::Text, toQColor(f.color));
    field->setPalette(pal);
}

}  // namespace

// ---- what a link label opens -----------------------------------------------------

bool linkOpensItself(std::string_view action) { return startsStr(action, "HTTP") || startsStr(action, "MAILTO"); }

QString openableAddress(std::string_view action) {
    const QUrl url(toQString(action), QUrl::StrictMode);
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
    return web || mail ? url.toString(QUrl::FullyEncoded) : QString();
}

QString plainToolTip(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// ---- the link label -------------------------------------------------------------------

const QColor TLinkLabel::NotVisited(0, 0, 255);
const QColor TLinkLabel::Visited(0, 0, 128);
const QColor TLinkLabel::Hover(0, 128, 0);
const QColor TLinkLabel::Active(255, 0, 0);

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    showColor();
}

QColor TLinkLabel::shownColor() const { return palette().color(QPalette::WindowText); }

void TLinkLabel::showColor() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pressed_ ? Active : hover_ ? Hover : visited_ ? Visited : NotVisited);
    setPalette(pal);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
    hover_ = true;
    showColor();
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
    hover_ = false;
    showColor();
    QLabel::leaveEvent(event);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        showColor();
    }
    event->accept();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside) visited_ = true;
    showColor();
    event->accept();
    if (inside) emit clicked();
}

// ---- the focus frame ---------------------------------------------------------------

TFocusFrame::TFocusFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TFocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- building and placing ---------------------------------------------------------------

int TPagePrinter::overlayTag(const QObject* control) {
    return control ? control->property(tagProperty).toInt() : 0;
}

TSensitive* TPagePrinter::taggedArea(const QWidget* control) const {
    return GetPageSensitive(int(PageNumber), overlayTag(control));
}

void TPagePrinter::buildOverlay(TSensitive& area, int tag, TOverlay& overlay) {
    const bool readOnly = document_->Context().pagePrnt.ReadOnlyFields;
    // Each control is made hidden and shows once it is placed.
    auto field = [&](QWidget* control) {
        control->hide();
        control->setProperty(tagProperty, tag);
        setFieldLook(control, area.Font);
        control->installEventFilter(this);
        return control;
    };
    QWidget* control = nullptr;
    switch (area.Kind) {
    case TSensitive::FillIn:
        if (area.Lines > 1) {
            auto* memo = new QPlainTextEdit(surface_);
            field(memo);
            memo->setFrameStyle(QFrame::NoFrame);
            memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setTabChangesFocus(true);
            memo->setReadOnly(readOnly);
            showValueIn(memo, area);
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { FieldChange(memo); });
            control = memo;
        } else {
            auto* edit = new QLineEdit(surface_);
            field(edit);
            edit->setFrame(false);
            edit->setReadOnly(readOnly);
            edit->setMaxLength(fieldMaxLength);
            showValueIn(edit, area);
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChange(edit); });
            control = edit;
        }
        break;
    case TSensitive::Button: {
        auto* button = new QPushButton(surface_);
        button->hide();
        button->setProperty(tagProperty, tag);
        // The caption as written: an "&" of the report is no shortcut.
        button->setText(toQString(area.Value, area.Font.charset).replace(QLatin1Char('&'), QStringLiteral("&&")));
        setTextColor(button, QPalette::ButtonText, area.Font);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, button] { AreaClick(button); });
        control = button;
        break;
    }
    case TSensitive::Link: {
        auto* label = new TLinkLabel(surface_);
        label->hide();
        label->setText(toQString(area.Value, area.Font.charset));
        setHint(label, area);
        // A label that opens its address itself keeps the tag 0.
        if (!linkOpensItself(area.Action)) label->setProperty(tagProperty, tag);
        label->setProperty(addressProperty, QByteArray(area.Action.data(), qsizetype(area.Action.size())));
        connect(label, &TLinkLabel::clicked, this, [this, label] { linkClicked(label); });
        overlay.LinkLabel = label;
        break;
    }
    default:  // a radio area has no control
        break;
    }
    if (control) {
        control->raise();
        setHint(control, area);
        overlay.Control = control;
    }
}

void TPagePrinter::placeOverlayControls(const Rect& content) {
    const int n = int(PageNumber);
    if (n < 1 || n > GetPageCount()) return;
    const TPrintPage& page = *GetPage(n);
    // The areas are in dots of the resolution the pages were recorded for.
    AxisPair record = document_->Context().pagePrnt.RecordResolution;
    if (record.h <= 0 || record.v <= 0) record = {page.Picture.dpiX(), page.Picture.dpiY()};
    const double dpiX = surfaceDpi(Axis::Horizontal), dpiY = surfaceDpi(Axis::Vertical);
    const Point origin{content.left, content.top};
    for (std::size_t k = 0; k < page.Areas.size(); ++k) {
        TSensitive& area = *page.Areas[k];
        TOverlay& overlay = overlays_[&area];
        if (!overlay.Control && !overlay.LinkLabel) buildOverlay(area, int(k + 1), overlay);
        const Rect bounds = overlayBounds(area.Rect, zoomPercent_, dpiX, dpiY, record, origin);
        if (QWidget* control = overlay.Control) {
            control->setFont(overlayFont(area.Font, zoomPercent_, false));
            if (area.Kind == TSensitive::FillIn) showValueIn(control, area);
            control->setGeometry(bounds.left, bounds.top, bounds.width(), bounds.height());
            control->setEnabled(true);
            control->show();
        }
        if (QWidget* label = overlay.LinkLabel) {
            label->setFont(overlayFont(area.Font, zoomPercent_, true));
            label->adjustSize();
            label->move(bounds.left, bounds.top);
            label->setEnabled(true);
            label->show();
        }
    }
    // The focus frame goes with the field it surrounds.
    if (focusFrame_ && focusFrame_->isVisible()) {
        if (const TSensitive* area = GetPageSensitive(n, overlayTag(focusFrame_))) {
            const auto it = overlays_.find(area);
            if (it != overlays_.end() && it->second.Control)
                focusFrame_->setGeometry(it->second.Control->geometry().adjusted(-2, -2, 2, 2));
        }
    }
}

// ---- the handlers -------------------------------------------------------------------------

bool TPagePrinter::eventFilter(QObject* watched, QEvent* event) {
    if (auto* control = qobject_cast<QWidget*>(watched); control && overlayTag(control) != 0) {
        if (event->type() == QEvent::FocusIn) FieldEnter(control);
        if (event->type() == QEvent::FocusOut) FieldExit(control);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TPagePrinter::FieldEnter(QWidget* control) {
    if (!control) return;
    if (!focusFrame_) focusFrame_ = new TFocusFrame(control->parentWidget());
    focusFrame_->setParent(control->parentWidget());
    focusFrame_->setGeometry(control->geometry().adjusted(-2, -2, 2, 2));
    focusFrame_->setProperty(tagProperty, overlayTag(control));
    focusFrame_->show();
    // Beneath the field, as the frame of the field's own margin.
    focusFrame_->stackUnder(control);
}

void TPagePrinter::FieldChange(QWidget* control) {
    if (overlayTag(control) == 0) {
        MessageRequest box;
        box.caption = caption;
        box.text = "onChange error !";
        showMessage(box);
        return;
    }
    if (TSensitive* area = taggedArea(control)) area->Value = valueOf(control, area->Font.charset);
}

void TPagePrinter::FieldExit(QWidget* control) {
    if (TSensitive* area = taggedArea(control)) area->Value = valueOf(control, area->Font.charset);
    if (focusFrame_) {
        focusFrame_->hide();
        delete focusFrame_.data();
    }
}

void TPagePrinter::AreaClick(QWidget* control) {
    if (!LumeckEvent) return;
    TSensitive* area = taggedArea(control);
    if (!area) return;
    // The handler may show another page, which drops this control: it goes
    // once its click is over.
    const QPointer<QWidget> previous = clickedControl_;
    clickedControl_ = control;
    struct Restore {
        QPointer<QWidget>& clicked;
        QPointer<QWidget> previous;
        ~Restore() { clicked = previous; }
    } restore{clickedControl_, previous};
    LumeckEvent(*this, *area);
}

void TPagePrinter::linkClicked(QWidget* label) {
    if (overlayTag(label) != 0) {
        AreaClick(label);
        return;
    }
    const std::string action = label->property(addressProperty).toByteArray().toStdString();
    const QString address = openableAddress(action);
    if (address.isEmpty()) {
        showNotice(caption, "the link \"" + action + "\" is no well-formed web or mail address; it is not opened.");
        return;
    }
    std::string error;
    if (!OpenAddress || !OpenAddress(address.toStdString(), &error))
        showNotice(caption, "the link \"" + action + "\" cannot be opened: " + error);
}

}  // namespace lumeck
