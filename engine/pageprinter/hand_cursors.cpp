#include "hand_cursors.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace lumeck {

namespace {

constexpr int Side = 32;

// A rounded bar from (x, top) down to bottom, `width` pixels wide.
void addFinger(QPainterPath& hand, double x, double top, double bottom, double width) {
    hand.addRoundedRect(QRectF(x, top, width, bottom - top), width / 2, width / 2);
}

// A white hand with a black outline on a transparent square, seen from the
// back: four fingers above the palm and the thumb at the left. The open
// hand stretches its fingers; the closed one curls them into knuckles.
QPixmap drawHand(bool closed) {
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    // Where each finger's tip is, left to right.
    const std::array<double, 4> tips = closed ? std::array<double, 4>{10, 10, 10, 10} : std::array<double, 4>{6, 3, 4, 7};
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(8, 13, 17, 14), 5, 5);  // the palm
    for (int i = 0; i < 4; ++i) addFinger(hand, 8.5 + i * 4, tips[std::size_t(i)], 17, 4);
    if (closed) {
        addFinger(hand, 5, 15, 22, 4);  // the thumb, folded against the palm
    } else {
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(-2, -8, 4, 11), 2, 2);
        hand.addPath(QTransform().translate(7, 19).rotate(-45).map(thumb));
    }
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    // The gaps between the fingers, down to where they meet the palm.
    for (std::size_t i = 1; i < 4; ++i) {
        const double x = 8.5 + double(i) * 4;
        p.drawLine(QPointF(x, std::max(tips[i - 1], tips[i]) + 2), QPointF(x, closed ? 14 : 15));
    }
    return pixmap;
}

}  // namespace

const QCursor& handCursor(HandCursor which) {
    static const QCursor open(drawHand(false), Side / 2, Side / 2);
    static const QCursor closed(drawHand(true), Side / 2, Side / 2);
    return which == HandCursor::Closed ? closed : open;
}

}  // namespace lumeck
