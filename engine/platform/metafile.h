// A metafile is the recorded display list of one page: every canvas
// operation with the state it was drawn with, in device dots of the
// resolution the page was recorded for. It can be replayed onto any canvas,
// at its own size or stretched into a rectangle.
#pragma once

#include "canvas.h"

#include <memory>
#include <vector>

namespace lumeck {

class Metafile {
public:
    Metafile();
    Metafile(int width, int height, int dpiX, int dpiY);
    Metafile(const Metafile&);
    Metafile& operator=(const Metafile&);
    Metafile(Metafile&&) noexcept;
    Metafile& operator=(Metafile&&) noexcept;
    ~Metafile();

    int width() const { return width_; }    // page size in dots
    int height() const { return height_; }
    int dpiX() const { return dpiX_; }
    int dpiY() const { return dpiY_; }
    void setSize(int width, int height) { width_ = width; height_ = height; }
    void setResolution(int dpiX, int dpiY) { dpiX_ = dpiX; dpiY_ = dpiY; }

    bool isEmpty() const;
    std::size_t recordCount() const;
    void clear();

    // Draws the page at (0,0) at its own size.
    void replay(Canvas& target) const;
    // Stretches the page into dst: x' = dst.left + x * dst.width / width.
    // Font heights and pen widths scale with the vertical and horizontal
    // factors; glyph positions keep the recorded advances, scaled.
    void replay(Canvas& target, const Rect& dst) const;

    // Every text record in drawing order, for search and text extraction.
    struct TextItem {
        double x, y;           // origin as drawn
        std::string bytes;
        Font font;
        TextReference reference;
        std::vector<double> advances;
    };
    std::vector<TextItem> textItems() const;

    struct Record;  // defined in metafile.cpp
private:
    friend class MetafileCanvas;
    void play(Canvas& target, const Rect* dst) const;
    int width_ = 0, height_ = 0, dpiX_ = 0, dpiY_ = 0;
    std::vector<Record> records_;
    // Pools the records point into, so that a record holds no heap data of
    // its own: fonts are interned, text bytes, advances that differ from the
    // font's own and polygon points are appended to shared buffers.
    std::vector<Font> fonts_;
    std::string bytes_;
    std::vector<double> advances_;
    std::vector<Point> points_;
    std::vector<Picture> pictures_;
};

// Records every operation into a metafile. The metafile is complete when
// the canvas is destroyed or finish() is called.
class MetafileCanvas : public Canvas {
public:
    explicit MetafileCanvas(Metafile& target);
    ~MetafileCanvas() override;
    int dpiX() const override;
    int dpiY() const override;
    // Releases the spare capacity of the recording buffers; drawing may go
    // on afterwards.
    void finish();

protected:
    void doText(double x, double y, std::string_view bytes,
                const std::vector<double>& advances) override;
    void doLine(Point from, Point to) override;
    void doRectangle(const Rect& r, bool outline, bool fill) override;
    void doRoundRect(const Rect& r, int ew, int eh) override;
    void doEllipse(const Rect& r) override;
    void doPie(const Rect& r, Point start, Point end) override;
    void doPolygon(const std::vector<Point>& pts, bool closed) override;
    void doPicture(const Rect& r, const Picture& pic, Color transparent) override;
    void doIntersectClip(const Rect& r) override;
    void doClearClip() override;

private:
    Metafile& mf_;
    std::uint32_t lastFont_ = 0;
};

}  // namespace lumeck
