// A canvas for tests that writes every device operation it receives as one
// line of text, with the state that matters for it, so that tests compare
// what reached a device.
#pragma once

#include "platform/canvas.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace lumeck::test {

// Each override of a drawing operation appends one line to ops, in the order of the calls. Pen,
// brush and font are read at that moment, so setting them adds no line of its own and shows up
// only in the next operation that writes them.
class RecordingCanvas : public Canvas {
public:
    // Lines pile up for the life of the canvas, since nothing here clears them.
    std::vector<std::string> ops;
    // The resolution is fixed so that expected lines do not depend on a real device. The font
    // helper below assumes the same 600.
    int dpiX() const override { return 600; }
    int dpiY() const override { return 600; }

    // Rounding to three decimals hides the noise of floating-point sums: 12.34567 gives "12.346".
    // The stream then prints at most six significant digits, so 1234.567 gives "1234.57".
    static std::string num(double v) {
        std::ostringstream s;
        s << std::round(v * 1000) / 1000;
        return s.str();
    }

protected:
    std::string penText() const {
        // Styles are written as enum numbers, so reordering the enum changes the lines tests
        // expect.
        return " pen=" + std::to_string(pen().width) + "/" + std::to_string(int(pen().style)) + "/" +
               std::to_string(pen().color);
    }
    std::string brushText() const {
        return " brush=" + std::to_string(int(brush().style)) + "/" + std::to_string(brush().color);
    }
    void doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) override {
        std::string s = "text " + num(x) + "," + num(y) + " '" + std::string(bytes) + "' font=" + font().name + "/" +
                        std::to_string(font().height) + (textReference() == TextReference::Top ? " top" : " base") +
                        " adv=";
        // Each advance ends with a semicolon, the last one too: two of 60 give "adv=60;60;".
        for (double a : advances) s += num(a) + ";";
        ops.push_back(s);
    }
    void doLine(Point a, Point b) override {
        ops.push_back("line " + pt(a) + "-" + pt(b) + penText());
    }
    void doRectangle(const Rect& r, bool outline, bool fill) override {
        // Pen and brush are written even when outline or fill is off.
        ops.push_back("rect " + rc(r) + (outline ? " outline" : "") + (fill ? " fill" : "") + penText() + brushText());
    }
    void doRoundRect(const Rect& r, int ew, int eh) override {
        // The brush is left out here, and a pie's line names neither pen nor brush, so tests
        // cannot see a wrong one through these lines.
        ops.push_back("roundrect " + rc(r) + " " + std::to_string(ew) + "x" + std::to_string(eh) + penText());
    }
    void doEllipse(const Rect& r) override { ops.push_back("ellipse " + rc(r) + penText() + brushText()); }
    void doPie(const Rect& r, Point s, Point e) override { ops.push_back("pie " + rc(r) + " " + pt(s) + " " + pt(e)); }
    void doPolygon(const std::vector<Point>& pts, bool closed) override {
        std::string s = closed ? "polygon" : "polyline";
        for (Point p : pts) s += " " + pt(p);
        ops.push_back(s + penText() + brushText());
    }
    void doPicture(const Rect& r, const Picture& pic, Color transparent) override {
        // A picture is named by its id alone; its dots are not compared.
        ops.push_back("picture " + rc(r) + " id=" + std::to_string(pic.id) + " transparent=" + std::to_string(transparent));
    }
    void doIntersectClip(const Rect& r) override { ops.push_back("clip " + rc(r)); }
    void doClearClip() override { ops.push_back("clearclip"); }
    void doFillRects(const std::vector<Rect>& rects) override {
        std::string s = "fillrects";
        for (const Rect& r : rects) s += " " + rc(r);
        ops.push_back(s + brushText());
    }
    void doAnnotation(const Annotation& a) override {
        // The kind's number indexes this table, so it must follow the order of the enum and grow
        // with it.
        static const char* kinds[] = {"link", "destination", "bookmark", "field"};
        ops.push_back("annotation " + std::string(kinds[int(a.kind)]) + " " + rc(a.rect) + " name=" + a.name +
                      " target=" + a.target + " title=" + a.title + " parent=" + a.parent + " level=" +
                      std::to_string(a.level) + " hint=" + a.hint + " value=" + a.value +
                      (a.readOnly ? " readonly" : ""));
    }

private:
    static std::string pt(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string rc(const Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
};

inline Font font(const char* name, int height, bool bold = false, bool italic = false, int cs = charset::Default) {
    Font f;
    f.name = name;
    f.height = height;
    // The size in points follows from the height in dots at 600 dpi: 100 dots give 100 x 72 / 600
    // = 12. The 72.0 keeps fractions, as in 4.8 for 40.
    f.size = height * 72.0 / 600;
    f.bold = bold;
    f.italic = italic;
    f.charset = cs;
    return f;
}

}  // namespace lumeck::test
