// The canvas of one PDF page. It draws in device dots at the page's
// resolution: the content stream begins with a matrix that scales dots to
// points, flips y and moves the origin to the printable corner. Operations
// append to the page's content; the writer flushes it when the page ends.
#pragma once

#include "pdf_geometry.h"
#include "pdf_text.h"
#include "pdf_writer.h"

#include <map>
#include <string>
#include <vector>

namespace lumeck::pdf {

class FontRegistry;
struct FontResource;
class ImageStore;
class HatchStore;

struct DocumentResources {
    FontRegistry& fonts;
    ImageStore& images;
    HatchStore& hatches;
};

class PageCanvas final : public Canvas {
public:
    PageCanvas(DocumentResources& doc, const PageSetup& setup);
    int dpiX() const override { return setup_.dpiX; }
    int dpiY() const override { return setup_.dpiY; }

    const PageSetup& setup() const { return setup_; }
    // Ends the content (closes open clips) and returns it.
    std::string finishContent();
    // The /Resources dictionary of what the page used.
    std::string resources() const;
    // The /MediaBox array, in points.
    std::string mediaBox() const;
    // The links, destinations, bookmarks and form fields of the page, in
    // device dots, in the order they came.
    const std::vector<Annotation>& annotations() const { return annotations_; }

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
    void doAnnotation(const Annotation& annotation) override;

private:
    struct Box {
        double left, top, right, bottom;
    };
    // Graphics state, emitted only when it changes.
    void setFillColor(Color c);
    void setStrokeColor(Color c);
    void setLineWidth(double w);
    void setLineStyle(const std::string& dash, int cap, int join);
    void setTextRender(int mode);
    void forgetState();  // after Q: nothing is known
    // Pen and brush of the canvas; false when they draw nothing.
    bool applyPen();
    bool applyBrush();
    double penWidth() const;
    bool roundPen() const;
    // The box of a shape: the whole rectangle when only filled, else the
    // path the pen centre follows (GDI leaves out the right and bottom edge).
    Box shapeBox(const Rect& r, bool stroked) const;
    // Ends a path with the operator for fill, stroke or both.
    void paintPath(bool fill, bool stroke, bool evenOdd = false);
    void strokeOpenPath(std::vector<PointF> pts);
    // Fills (with the brush, when `fill`) and outlines (with the pen, when
    // `outline`) the closed shape that `path` appends for the shape's box.
    template <class Path>
    void paintShape(const Rect& r, bool fill, bool outline, Path path);

    DocumentResources& doc_;
    PageSetup setup_;
    double aspect_ = 1;  // horizontal over vertical resolution
    std::string content_;
    TextComposer text_;
    int clipDepth_ = 0;
    std::string fill_, stroke_, dash_;
    bool fillIsColor_ = false;  // fill_ is the colour fillColor_
    Color fillColor_ = 0;
    const FontResource* lastFont_ = nullptr;  // in fonts_ already
    double lineWidth_ = -1;
    int cap_ = -1, join_ = -1, render_ = -1;
    std::map<std::string, int> fonts_, xobjects_, patterns_;
    std::vector<Annotation> annotations_;
};

}  // namespace lumeck::pdf
