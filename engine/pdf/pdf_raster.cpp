/*
 * Opens a PDF file with poppler, draws one page on white and hands it back as a QImage that no
 * longer depends on poppler's memory. Each check that fails returns a null image and, if the
 * caller gave a place for it, the reason. The document is loaded anew on every call.
 */
#include "pdf_raster.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace lumeck::pdf {

namespace {

// Poppler's complaints about a damaged file go nowhere: the caller says
// what went wrong in its own words.
void quiet(const std::string&, void*) {}

}  // namespace

QImage renderPdfPage(const std::string& file, int page, double dpi, long long maxPixels, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return QImage();
    };
    std::error_code ec;
    // The error_code overload reports a bad path as false where the other would throw; a directory
    // fails here as well.
    if (!std::filesystem::is_regular_file(file, ec)) return fail("the file does not exist");
    poppler::set_debug_error_function(quiet, nullptr);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(file));
    if (!doc) return fail("it is no PDF file that can be read");
    if (doc->is_locked()) return fail("it is protected by a password");
    if (page < 1 || page > doc->pages())
        return fail("it has no page " + std::to_string(page) + " (" + std::to_string(doc->pages()) + " pages)");
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (!p) return fail("its page " + std::to_string(page) + " cannot be read");
    const poppler::rectf box = p->page_rect();
    const double inchesW = std::fabs(box.width()) / 72.0, inchesH = std::fabs(box.height()) / 72.0;
    // Written as a negation so that NaN is caught too.
    if (!(dpi > 0) || !std::isfinite(dpi)) dpi = 72;
    // A page of 8.5 x 11 inches covers 93.5 square inches; with maxPixels 935000 the resolution
    // drops to sqrt(10000) = 100 dpi. A maxPixels of 0 or less sets no limit.
    if (inchesW > 0 && inchesH > 0 && maxPixels > 0 && inchesW * inchesH * dpi * dpi > double(maxPixels))
        dpi = std::sqrt(double(maxPixels) / (inchesW * inchesH));
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_paper_color(0xFFFFFFFF);
    const poppler::image img = renderer.render_page(p.get(), dpi, dpi);
    if (!img.is_valid() || img.width() <= 0 || img.height() <= 0) return fail("its page cannot be drawn");
    // This image merely borrows the pixels of `img`, which are freed on return; the conversion
    // below makes the copy that outlives them.
    QImage out(reinterpret_cast<const uchar*>(img.const_data()), img.width(), img.height(), img.bytes_per_row(),
               QImage::Format_ARGB32);
    QImage copy = out.convertToFormat(QImage::Format_RGB32);  // owns its pixels
    // Taken from the possibly lowered dpi, so the picture keeps the page's physical size: 100 dpi
    // gives 3937.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    copy.setDotsPerMeterX(dotsPerMeter);
    copy.setDotsPerMeterY(dotsPerMeter);
    return copy;
}

}  // namespace lumeck::pdf
