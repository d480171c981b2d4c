/*
 * Draws each button picture with QPainter calls on a transparent square and hands it back as a
 * QIcon. toolbarGlyph sets up the pixmap and painter, and draw picks the shapes for the glyph,
 * building them from shared helpers such as the sheet, magnifier and arrows. The painter is the
 * state they share: helpers leave their pen and brush behind, so code that follows one sets its
 * own before drawing. Later shapes cover earlier ones, so the order of calls decides what lies in
 * front.
 */
#include "toolbar_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace lumeck {

namespace {

// Width and height of the square in pixels. The coordinates below are fixed numbers for 24, so
// changing this alone crops the pictures or leaves a margin instead of scaling them.
constexpr int side = 24;

const QColor ink(40, 40, 40);
const QColor paper(255, 255, 255);
const QColor accent(40, 110, 200);
const QColor warm(210, 90, 40);

// A sheet of paper with a folded corner, in the rectangle.
void sheet(QPainter& p, const QRectF& r) {
    QPainterPath path;
    // The fold takes a third of the width: for the rectangle (3, 5, 18, 15) it is 6, so the cut
    // corner runs from (15, 5) to (21, 11).
    const double fold = r.width() / 3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    p.drawPath(path);
    // These two lines close the flap inside the outline and use the pen set for it.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Text lines on a sheet.
void lines(QPainter& p, const QRectF& r, int count) {
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < count; ++i) {
        // Dividing by count + 1 leaves a gap above the first line and below the last: top 6,
        // height 14 and 4 lines give 8.8, 11.6, 14.4 and 17.2.
        const double y = r.top() + r.height() * (i + 1) / (count + 1);
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

void magnifier(QPainter& p, const QPointF& centre, double radius) {
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first because the lens, filled afterwards, covers its inner end; 0.7 of the
    // radius along both axes lies just inside the rim.
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.7, radius * 1.7));
    p.setPen(QPen(ink, 1.6));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(centre, radius, radius);
}

// A filled triangle pointing left or right, with its tip at x.
void arrowHead(QPainter& p, double tipX, bool left) {
    // The base lies 8 behind the tip, on the side away from the direction: tip 8 pointing left
    // spans x 8 to 16, centred on y 12.
    const double back = left ? tipX + 8 : tipX - 8;
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawPolygon(QPolygonF({QPointF(tipX, 12), QPointF(back, 5), QPointF(back, 19)}));
}

// A line with an open head at its tip.
void arrow(QPainter& p, const QPointF& tail, const QPointF& tip, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tail, tip);
    // The head opens back towards the tail, judged by x alone, so this suits horizontal arrows
    // like those drawn here.
    const double back = tip.x() > tail.x() ? -3.5 : 3.5;
    p.drawLine(tip, tip + QPointF(back, -3.5));
    p.drawLine(tip, tip + QPointF(back, 3.5));
}

void bar(QPainter& p, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(x, 5, 2.5, 14));
}

void printer(QPainter& p) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(QColor(150, 150, 160));
    // The body hides the lower edge of the upper sheet, and the sheet drawn next lies over the
    // body's front.
    p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
    p.setBrush(paper);
    p.drawRect(QRectF(7, 15, 10, 6));
    p.setPen(QPen(QColor(60, 200, 60), 2));
    p.drawPoint(QPointF(18, 12));
}

void draw(QPainter& p, Glyph glyph) {
    switch (glyph) {
    case Glyph::FullWidth:
        sheet(p, QRectF(3, 5, 18, 15));
        arrow(p, QPointF(12, 13), QPointF(4, 13), accent, 1.8);
        arrow(p, QPointF(12, 13), QPointF(20, 13), accent, 1.8);
        break;
    case Glyph::FullPage:
        sheet(p, QRectF(6, 2, 12, 20));
        lines(p, QRectF(6, 6, 12, 14), 4);
        break;
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        magnifier(p, QPointF(10, 10), 6.5);
        p.setPen(QPen(accent, 2));
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        // Both zoom glyphs share the lens and the minus; the upright stroke turns it into a plus.
        if (glyph == Glyph::ZoomIn) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
        break;
    case Glyph::First:
        bar(p, 5);
        arrowHead(p, 8, true);
        // The heads span x 8 to 16 and 14 to 22, overlapping by 2, beside a bar that ends at 7.5.
        arrowHead(p, 14, true);
        break;
    case Glyph::Previous: arrowHead(p, 8, true); break;
    case Glyph::Next: arrowHead(p, 16, false); break;
    case Glyph::Last:
        arrowHead(p, 10, false);
        arrowHead(p, 16, false);
        bar(p, 16.5);
        break;
    case Glyph::Search:
        sheet(p, QRectF(3, 2, 13, 17));
        lines(p, QRectF(3, 6, 13, 11), 3);
        magnifier(p, QPointF(14, 14), 4.5);
        break;
    case Glyph::Print: printer(p); break;
    case Glyph::PrintPage:
        printer(p);
        // printer leaves its own pen and brush set, so the badge in the upper right corner needs
        // both anew.
        p.setPen(QPen(warm, 1));
        p.setBrush(warm);
        p.drawEllipse(QPointF(18, 5), 4.5, 4.5);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(18, 3), QPointF(18, 7.5));
        break;
    case Glyph::Export:
        sheet(p, QRectF(3, 3, 13, 18));
        arrow(p, QPointF(10, 13), QPointF(21, 13), warm, 2.2);
        break;
    case Glyph::Mail:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRectF(2.5, 6, 19, 13));
        p.drawLine(QPointF(2.5, 6), QPointF(12, 13));
        p.drawLine(QPointF(21.5, 6), QPointF(12, 13));
        break;
    case Glyph::Fax:
        sheet(p, QRectF(8, 2, 11, 10));
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(170, 170, 180));
        // The body starts at y 10 and covers the bottom of the sheet, which reaches 12, so the
        // paper seems to stick out of it.
        p.drawRoundedRect(QRectF(3, 10, 18, 10), 2, 2);
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(5, 12, 4, 6));
        break;
    case Glyph::Style: {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(235, 210, 160));
        p.drawEllipse(QRectF(2.5, 3.5, 19, 17));
        const QColor spots[] = {QColor(220, 40, 40), QColor(40, 160, 40), QColor(40, 80, 220), QColor(240, 200, 20)};
        const QPointF at[] = {{8, 8}, {13, 7}, {17, 11}, {8, 14}};
        p.setPen(Qt::NoPen);
        // Colours and positions are paired by index; another spot needs an entry in both arrays
        // and a higher bound.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(spots[i]);
            p.drawEllipse(at[i], 2.2, 2.2);
        }
        p.setBrush(paper);
        p.drawEllipse(QPointF(14, 15.5), 2, 2);
        break;
    }
    case Glyph::Info:
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 7.5), 1.6, 1.6);
        p.drawRect(QRectF(10.8, 10.5, 2.4, 8));
        break;
    case Glyph::Exit:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(180, 120, 70));
        p.drawRect(QRectF(4, 2.5, 11, 19));
        arrow(p, QPointF(11, 12), QPointF(21, 12), warm, 2.2);
        break;
    case Glyph::Window:
        sheet(p, QRectF(4, 2, 15, 20));
        lines(p, QRectF(4, 7, 15, 13), 4);
        magnifier(p, QPointF(15, 15), 4);
        break;
    }
}

}  // namespace

QIcon toolbarGlyph(Glyph glyph) {
    QPixmap pixmap(side, side);
    // A new pixmap has undefined contents, so it is cleared before painting; what no shape covers
    // stays transparent.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap goes into the icon, since a pixmap
        // should not be copied while it is being painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, glyph);
    }
    return QIcon(pixmap);
}

}  // namespace lumeck
