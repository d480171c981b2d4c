// BACK and /BACK: recording the run's background picture.
#include "background.h"

#include "fonts.h"
#include "interpreter.h"
#include "output.h"
#include "pageprinter/page_document.h"
#include "platform/metafile.h"
#include "printers/printers.h"
#include "util/strings.h"

namespace lumeck {

// The recording canvas of the background picture, which keeps the picture
// alive as long as it records into it.
struct BackgroundRecorder {
    explicit BackgroundRecorder(std::shared_ptr<Metafile> target) : picture(std::move(target)), canvas(*picture) {}
    std::shared_ptr<Metafile> picture;
    MetafileCanvas canvas;
};

namespace {

// A picture as large as the paper less the printer's physical offsets, in
// the printer's dots.
std::shared_ptr<Metafile> newBackgroundPicture(Interpreter& interp) {
    const PageGeometry& g = interp.geometry;
    PageMetrics m;
    if (interp.printer().available()) m = interp.printer().metrics();
    if (m.dpiX <= 0 || m.dpiY <= 0) {
        // Without a printer: the page the geometry was measured for.
        m.dpiX = g.dpiX;
        m.dpiY = g.dpiY;
        m.physicalWidth = g.printableRect.width();
        m.physicalHeight = g.printableRect.height();
        m.offsetX = m.offsetY = 0;
    }
    return std::make_shared<Metafile>(m.physicalWidth - m.offsetX, m.physicalHeight - m.offsetY, m.dpiX, m.dpiY);
}

}  // namespace

void closeBackgroundPicture(Interpreter& interp) {
    BackgroundState& bg = interp.background;
    if (!bg.recording) return;
    bg.recording = false;
    bg.recorder.reset();  // what was drawn is complete; a later BACK adds to it
    // The canvas of the page being drawn, whatever happened to the target
    // while the background was drawn (a job restarted, the output closed).
    interp.canvas = interp.target ? interp.target->canvas() : nullptr;
    setCurrentFont(interp, bg.keptFont);
}

void freeBackgroundPicture(Interpreter& interp) {
    closeBackgroundPicture(interp);
    interp.background = BackgroundState{};
    if (interp.pageDocument) interp.pageDocument->Background.reset();
}

TagResult doTagBack(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "BACK")) return TagResult::NotMine;
    BackgroundState& bg = interp.background;
    if (!bg.recording) {
        if (!bg.picture) {
            bg.picture = newBackgroundPicture(interp);
            ensurePageDocument(interp).Background = bg.picture;
        }
        if (!bg.recorder) bg.recorder = std::make_shared<BackgroundRecorder>(bg.picture);
        // The current font and position are put aside; the background starts
        // at the top margin in a copy of the font.
        const Font font = currentFont(interp);
        bg.keptFont = font;
        bg.keptX = interp.position.currentX;
        bg.keptY = interp.position.currentY;
        interp.position.currentX = interp.geometry.leftOffset;
        interp.position.currentY = interp.geometry.topOffset;
        interp.canvas = &bg.recorder->canvas;
        setCurrentFont(interp, font);
    }
    interp.canvas = &bg.recorder->canvas;
    bg.recording = true;
    return TagResult::Accepted;
}

TagResult doTagCloseBack(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "/BACK")) return TagResult::NotMine;
    BackgroundState& bg = interp.background;
    if (bg.recording) {
        closeBackgroundPicture(interp);
        interp.position.currentX = bg.keptX;
        interp.position.currentY = bg.keptY;
    }
    return TagResult::Accepted;
}

}  // namespace lumeck
