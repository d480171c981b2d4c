// The controls the page printer lays over the sensitive areas of the shown
// page: a link label (underlined caption in the link colours, which opens
// its address itself or hands its click to the page printer), the dashed
// frame around the focused fill-in field, and the rules for what a link
// label opens itself. The edits, memos and buttons are Qt's own; the page
// printer builds, places and drops all of them (overlay_controls.cpp).
#pragma once

#include <QLabel>
#include <QString>

#include <string_view>

namespace lumeck {

// Whether a link label opens its address itself rather than handing its
// click to the page printer: the action begins with "HTTP" or "MAILTO" in
// exactly that case.
bool linkOpensItself(std::string_view action);

// The address to open for a link label's action (8-bit text, Windows-1252)
// when it is a well-formed http or https address with a host, or a mailto
// address with a recipient, fully encoded; an empty string for anything
// else, which is never handed to the opener.
QString openableAddress(std::string_view action);

// A report's text (a hint) as a tooltip that shows it as it is: a tooltip
// that looks like markup would otherwise be shown as rich text.
QString plainToolTip(const QString& text);

// An underlined caption that acts as a link: blue until it has been
// clicked, navy after, green under the mouse, red while the button is held
// on it. Its size follows its text; it draws no background of its own.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    static const QColor NotVisited, Visited, Hover, Active;

    explicit TLinkLabel(QWidget* parent = nullptr);
    bool visited() const { return visited_; }
    // The colour the caption shows in now.
    QColor shownColor() const;

signals:
    // The button was pressed and released on the label.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showColor();
    bool visited_ = false;
    bool hover_ = false;
    bool pressed_ = false;
};

// The dashed black frame, one pixel wide, around the focused fill-in field;
// mouse clicks go through it.
class TFocusFrame : public QWidget {
public:
    explicit TFocusFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumeck
