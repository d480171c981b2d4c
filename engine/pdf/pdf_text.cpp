#include "pdf_text.h"

#include "pdf_fonts.h"
#include "pdf_output.h"

#include <cmath>

namespace lumeck::pdf {

namespace {

constexpr int kMatrixDecimals = 5;

// A value as the content holds it once written with kMatrixDecimals.
double asWritten(double v) { return std::round(v * 1e5) / 1e5; }

Matrix asWritten(const Matrix& m) {
    return {asWritten(m.a), asWritten(m.b), asWritten(m.c), asWritten(m.d), asWritten(m.e), asWritten(m.f)};
}

}  // namespace

void TextComposer::begin(std::string& content) {
    if (endedAt_ != 0 && content.size() == endedAt_) {
        content.resize(endedAt_ - 3);  // the "ET\n" of the last run
        return;
    }
    content += "BT\n";
    hasLine_ = false;
}

void TextComposer::end(std::string& content) {
    content += "ET\n";
    endedAt_ = content.size();
}

void TextComposer::forget() { font_ = nullptr; }

void TextComposer::moveTo(std::string& content, const Matrix& tm) {
    const Matrix m = asWritten(tm);
    const bool sameAxes = m.a == line_.a && m.b == line_.b && m.c == line_.c && m.d == line_.d;
    const double det = m.a * m.d - m.b * m.c;
    if (hasLine_ && sameAxes && det != 0 && std::isfinite(m.e - line_.e) && std::isfinite(m.f - line_.f)) {
        // Td moves the line origin by (tx, ty) of the line's own text space.
        const double dx = m.e - line_.e, dy = m.f - line_.f;
        if (dx == 0 && dy == 0) return;
        const double tx = asWritten((m.d * dx - m.c * dy) / det);
        const double ty = asWritten((m.a * dy - m.b * dx) / det);
        appendNumber(content, tx, kMatrixDecimals);
        content += ' ';
        appendNumber(content, ty, kMatrixDecimals);
        content += " Td\n";
        // Where the reader puts the origin, so that rounding never adds up.
        line_.e += m.a * tx + m.c * ty;
        line_.f += m.b * tx + m.d * ty;
        return;
    }
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        appendNumber(content, v, kMatrixDecimals);
        content += ' ';
    }
    content += "Tm\n";
    line_ = m;
    hasLine_ = true;
}

double TextComposer::show(std::string& content, FontResource& font, double size, const Matrix& tm,
                          std::string_view bytes, const std::vector<double>& advances,
                          const std::array<int, 256>& metricAdvances, double aspect) {
    // Every glyph at the canvas's advance: where the width the font gives
    // differs from it, a TJ adjustment makes up the difference.
    const double toText = 1000.0 / (size * aspect);
    double target = 0;  // where the next glyph belongs, in text space thousandths
    double actual = 0;  // where the PDF puts it
    double total = 0;   // dots along the base line
    codes_.clear();
    array_.clear();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (font.drawable(b)) {
            const double diff = target - actual;
            if (std::fabs(diff) > 0.05) {
                const double n = std::round(-diff * 100) / 100;
                if (!codes_.empty()) appendString(array_, codes_);
                codes_.clear();
                appendNumber(array_, n, 2);
                actual -= n;
            }
            codes_ += char(b);
            actual += font.use(b);
        }
        total += i < advances.size() ? advances[i] : metricAdvances[b];
        target = total * toText;
    }
    if (codes_.empty() && array_.empty()) return total;

    if (&font != font_ || size != size_) {
        content += '/';
        content += font.name;
        content += ' ';
        appendNumber(content, size);
        content += " Tf\n";
        font_ = &font;
        size_ = size;
    }
    moveTo(content, tm);
    if (array_.empty()) {
        appendString(content, codes_);
        content += "Tj\n";
    } else {
        if (!codes_.empty()) appendString(array_, codes_);
        content += '[';
        content += array_;
        content += "]TJ\n";
    }
    return total;
}

}  // namespace lumeck::pdf
