// A canvas that draws on a QPainter: a screen widget, a QImage, a printer
// or any other paint device. Coordinates are device dots of the canvas's
// resolution; an optional scale and offset maps them onto the painter (for
// example a 600 dpi page onto a zoomed preview).
//
// GDI's conventions hold at scale 1 without antialiasing to the dot: a
// rectangle 0,0,10,10 covers dots 0..9, lineTo leaves the end point out,
// pens of width 0 (or thinner than one device pixel) are one pixel wide.
// Text is drawn as glyph runs from the font file that the font-metrics layer
// chose, each glyph at the advance it was given, so the painter shows
// exactly the layout that was measured. Antialiasing and smooth picture
// scaling follow the render hints the caller set on the painter.
#pragma once

#include "canvas.h"

#include <QTransform>

class QPainter;

namespace lumeck {

class QtCanvas : public Canvas {
public:
    // The painter must stay active for the canvas's life. The canvas saves
    // the painter's state when it starts and restores it when it goes; the
    // painter's own transform and clip at that time stay under everything
    // the canvas draws.
    QtCanvas(QPainter& painter, int dpiX, int dpiY);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    int dpiX() const override { return dpiX_; }
    int dpiY() const override { return dpiY_; }

    // Painter position = offset + dot * scale, on top of the painter's own
    // transform. Set before drawing; a clip already set keeps its place.
    void setTransform(double scaleX, double scaleY, double offsetX, double offsetY);
    QPainter& painter() { return painter_; }

protected:
    void doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) override;
    void doLine(Point from, Point to) override;
    void doRectangle(const Rect& r, bool outline, bool fill) override;
    void doRoundRect(const Rect& r, int ew, int eh) override;
    void doEllipse(const Rect& r) override;
    void doPie(const Rect& r, Point start, Point end) override;
    void doPolygon(const std::vector<Point>& pts, bool closed) override;
    void doPicture(const Rect& r, const Picture& pic, Color transparent) override;
    void doIntersectClip(const Rect& r) override;
    void doClearClip() override;
    void doFillRects(const std::vector<Rect>& rects) override;

private:
    struct Stroke;
    Stroke applyPen();
    void applyBrush();
    void applyTransform();

    QPainter& painter_;
    QTransform base_;  // the painter's own transform when the canvas started
    int dpiX_, dpiY_;
    double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace lumeck
