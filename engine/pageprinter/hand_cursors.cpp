#include "hand_cursors.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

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
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(8, 13, 17, 14), 5, 5);  // the palm
    if (closed) {
        for (int i = 0; i < 4; ++i) addFinger(hand, 8.5 + i * 4, 10, 17, 4);
        addFinger(hand, 5, 15, 22, 4);  // the thumb, folded against the palm
    } else {
        const double tops[4] = {6, 3, 4, 7};
        for (int i = 0; i < 4; ++i) addFinger(hand, 8.5 + i * 4, tops[i], 17, 4);
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(-2, -8, 4, 11), 2, 2);
        hand.addPath(QTransform().translate(7, 19).rotate(-45).map(thumb));
    }
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    return pixmap;
}

}  // namespace

const QCursor& handCursor(HandCursor which) {
    static const QCursor open(drawHand(false), Side / 2, Side / 2);
    static const QCursor closed(drawHand(true), Side / 2, Side / 2);
    return which == HandCursor::Closed ? closed : open;
}

}  // namespace lumeck
