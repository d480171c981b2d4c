// A metafile is the recorded display list of one page: every canvas
// operation with the state it was drawn with, in device dots of the
// resolution the page was recorded for. It can be replayed onto any canvas,
// at its own size or stretched into a rectangle.
#pragma once

#include "canvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumeck {

struct FontMetrics;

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
    void setResolution(int dpiX, int dpiY);

    bool isEmpty() const;
    // The number of device operations recorded (changes of state are not
    // counted: they go with the operations).
    std::size_t recordCount() const;
    // Whether an operation that puts dots on the page was recorded (clips
    // and annotations do not).
    bool hasDrawing() const { return drawings_ > 0; }
    // The memory the page holds: this object and its buffers at their
    // capacity. Pictures count with their entry only; their images are
    // shared with every page that draws them.
    std::size_t byteSize() const;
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
    // Every annotation in recording order, in recorded dots.
    const std::vector<Annotation>& annotations() const { return annotations_; }

    class Player;  // replays the stream, metafile.cpp
private:
    friend class MetafileCanvas;
    void play(Canvas& target, const Rect* dst) const;
    int width_ = 0, height_ = 0, dpiX_ = 0, dpiY_ = 0;
    // The display list: a byte stream of records, each a kind byte and its
    // operands (metafile.cpp). State (pen, brush, font, text reference) is
    // recorded when it changes; text is its bytes, with its advances only
    // when they are not the font's own.
    class Bytes {
    public:
        Bytes() = default;
        Bytes(const Bytes& other);
        Bytes& operator=(const Bytes& other);
        Bytes(Bytes&& other) noexcept;
        Bytes& operator=(Bytes&& other) noexcept;
        const std::uint8_t* data() const { return data_.get(); }
        std::size_t size() const { return size_; }
        std::size_t capacity() const { return capacity_; }
        // Room for n more bytes after the end, not initialised; the writer
        // then says where its bytes end.
        std::uint8_t* room(std::size_t n);
        void setEnd(const std::uint8_t* end) { size_ = std::size_t(end - data_.get()); }
        void clear() { size_ = 0; }
        void shrinkToFit();

    private:
        void reallocate(std::size_t capacity);
        std::unique_ptr<std::uint8_t[]> data_;
        std::size_t size_ = 0, capacity_ = 0;
    };
    Bytes stream_;
    std::size_t operations_ = 0, drawings_ = 0;
    std::uint64_t generation_ = 0;  // counts clear(), so that a recording canvas looks its font up again
    // Pools the stream refers to by index: fonts are interned, a picture
    // is kept once however often the page draws it.
    std::vector<Font> fonts_;
    std::vector<const FontMetrics*> metrics_;  // of each font at the page's resolution, once recording needs them
    std::vector<Picture> pictures_;
    std::vector<Annotation> annotations_;
    // The state at the end of the stream, as the next record will find it
    // on replay; unknown parts are recorded before the next operation.
    struct Tail {
        std::optional<Pen> pen;
        std::optional<Brush> brush;
        std::optional<std::uint32_t> font;
        std::optional<TextReference> reference;
        double textX = 0, textY = 0;  // where the last text is taken to end: positions are stored from there
    };
    Tail tail_;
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
#define LUMECK_RECORD(Name, Need, Params) void do##Name Params override;
    LUMECK_CANVAS_OPERATIONS(LUMECK_RECORD)
#undef LUMECK_RECORD

private:
    class Writer;  // metafile.cpp
    // Records the state that changed since the last record and the kind
    // byte of an operation; the operands, at most operandBytes, follow
    // through the writer.
    Writer begin(std::uint8_t kind, std::size_t operandBytes);
    void start(Writer& out, std::uint8_t kind);
    // The index of the canvas's font among the page's fonts (added when new).
    std::uint32_t fontIndex();

    Metafile& mf_;
    // The font last looked up, for the canvas font with this serial in
    // this generation of the metafile.
    std::uint32_t lastFont_ = 0;
    std::uint64_t lastFontSerial_ = 0, lastGeneration_ = 0;
    bool lastFontKnown_ = false;
};

}  // namespace lumeck
