// Linear barcodes: symbology names, patterns, ratio, fitting and layout.
#include "barcode_linear.h"

#include "barcode_zint.h"
#include "code128.h"
#include "util/numbers.h"

#include <zint.h>

#include <algorithm>
#include <cmath>

namespace lumeck {

namespace {

struct SymbologyRow {
    LinearSymbology symbology;
    const char* name;   // TYPE=
    const char* title;  // the human-readable name
};

// Both lookups walk this table, so a new symbology needs a row here to have a TYPE= name and a
// title. The order of the rows does not matter.
constexpr SymbologyRow symbologies[] = {
    {LinearSymbology::Interleaved2of5, "2_5_INTERLEAVED", "2 of 5 interleaved"},
    {LinearSymbology::Industrial2of5, "2_5_INDUSTRIAL", "2 of 5 industrial"},
    {LinearSymbology::Matrix2of5, "2_5_MATRIX", "2 of 5 matrix"},
    {LinearSymbology::Code39, "39", "Code 39"},
    {LinearSymbology::Code39Extended, "39EXTENDED", "Code 39 extended"},
    {LinearSymbology::Code128A, "128A", "Code 128A"},
    {LinearSymbology::Code128B, "128B", "Code 128B"},
    {LinearSymbology::Code128C, "128C", "Code 128C"},
    {LinearSymbology::Code93, "93", "Code 93"},
    {LinearSymbology::Code93Extended, "93EXTENDED", "Code 93 extended"},
    {LinearSymbology::Msi, "MSI", "MSI"},
    {LinearSymbology::Postnet, "POSTNET", "PostNet"},
    {LinearSymbology::Codabar, "CODABAR", "Codabar"},
    {LinearSymbology::Ean8, "EAN8", "EAN-8"},
    {LinearSymbology::Ean13, "EAN13", "EAN-13"},
    {LinearSymbology::Ean128A, "EAN128A", "EAN-128A"},
    {LinearSymbology::Ean128B, "EAN128B", "EAN-128B"},
    {LinearSymbology::Ean128C, "EAN128C", "EAN-128C"},
    {LinearSymbology::UpcA, "UPC_A", "UPC-A"},
    {LinearSymbology::UpcE0, "UPC_E0", "UPC-E0"},
    {LinearSymbology::UpcE1, "UPC_E1", "UPC-E1"},
    {LinearSymbology::UpcSupp2, "UPC_SUPP2", "UPC supplement 2"},
    {LinearSymbology::UpcSupp5, "UPC_SUPP5", "UPC supplement 5"},
};

// The text font of the linear component: Tahoma, 11 pixels of the form.
constexpr const char* textFontName = "Tahoma";
constexpr int textFontPixels = 11;

// Units of a wide element in libzint's patterns of the codes with two
// widths (0 for the codes of fixed module widths).
int wideUnitsOf(LinearSymbology s) {
    // linearUnitEdges divides by this number less 1 to stretch the elements between narrow and
    // wide. With 0 it takes the plain multiples of the module instead, and the ratio has no
    // effect.
    switch (s) {
        case LinearSymbology::Interleaved2of5:
        case LinearSymbology::Industrial2of5:
        case LinearSymbology::Matrix2of5:
            return 3;
        case LinearSymbology::Code39:
        case LinearSymbology::Code39Extended:
        case LinearSymbology::Codabar:
        case LinearSymbology::Msi:
            return 2;
        default:
            return 0;
    }
}

// True for empty data as well; linearPattern turns that away before it asks.
bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Zeros go in front, so "5" at length 7 becomes "0000005". Longer data comes back unchanged.
std::string padded(std::string_view digits, std::size_t length) {
    std::string out(digits);
    if (out.size() < length) out.insert(0, length - out.size(), '0');
    return out;
}

// The libzint symbology and data of a code of fixed length: `length`
// digits, or one more with its check digit (checked by libzint).
struct ZintInput {
    // When error is set the other fields are not to be used; linearPattern looks at it before it
    // encodes.
    int symbology = 0;
    std::string data;
    ZintOptions options;
    std::string error;
};

// Short data is filled up with zeros: "123" for EAN-13 becomes "000000000123" and takes the plain
// symbology. Only data exactly one digit longer counts as bringing its check digit. A withCheck of
// 0 means the code has no such form, so the supplements refuse the extra digit.
ZintInput fixedLength(std::string_view data, std::size_t length, int plain, int withCheck, const char* what) {
    ZintInput in;
    if (data.size() <= length) {
        in.symbology = plain;
        in.data = padded(data, length);
    } else if (data.size() == length + 1 && withCheck) {
        in.symbology = withCheck;
        in.data = std::string(data);
    } else {
        in.error = what;
    }
    return in;
}

// Up to 6 digits are padded and put behind the number system: "12345" with '0' becomes "0012345".
// Data of 7 or 8 digits must already begin with that number system, and 8 digits select the
// symbology whose check digit libzint verifies.
ZintInput upcE(std::string_view data, char numberSystem) {
    ZintInput in;
    if (data.size() <= 6) {
        in.symbology = BARCODE_UPCE;
        in.data = numberSystem + padded(data, 6);
    } else if ((data.size() == 7 || data.size() == 8) && data[0] == numberSystem) {
        in.symbology = data.size() == 7 ? BARCODE_UPCE : BARCODE_UPCE_CHK;
        in.data = std::string(data);
    } else {
        in.error = std::string("takes 6 digits (7 beginning with its number system ") + numberSystem +
                   ", 8 with the check digit)";
    }
    return in;
}

ZintInput zintInput(const LinearBarcodeSettings& settings, std::string_view data) {
    // Only the 2 of 5 codes and MSI hand this on; for the other symbologies the checkDigit setting
    // changes nothing.
    const int check = settings.checkDigit ? 1 : 0;
    ZintInput in;
    switch (settings.symbology) {
        case LinearSymbology::Interleaved2of5:
            in = {BARCODE_C25INTER, std::string(data), {-1, check, 0}, {}};
            break;
        case LinearSymbology::Industrial2of5:
            in = {BARCODE_C25IND, std::string(data), {-1, check, 0}, {}};
            break;
        case LinearSymbology::Matrix2of5:
            in = {BARCODE_C25STANDARD, std::string(data), {-1, check, 0}, {}};
            break;
        case LinearSymbology::Code39:
            in = {BARCODE_CODE39, std::string(data), {}, {}};
            break;
        case LinearSymbology::Code39Extended:
            in = {BARCODE_EXCODE39, std::string(data), {}, {}};
            break;
        case LinearSymbology::Code93:
        // Both kinds of Code 93 are encoded alike and differ only in their title.
        case LinearSymbology::Code93Extended:
            in = {BARCODE_CODE93, std::string(data), {}, {}};
            break;
        case LinearSymbology::Msi:
            in = {BARCODE_MSI_PLESSEY, std::string(data), {-1, check, 0}, {}};
            break;
        case LinearSymbology::Postnet:
            in = {BARCODE_POSTNET, std::string(data), {}, {}};
            break;
        case LinearSymbology::Codabar: {
            // Start and stop characters A and B when the data brings none.
            const char first = data.empty() ? 0 : char(data[0] & ~0x20);
            // Clearing bit 0x20 makes a letter upper case, so 'a' counts as 'A', while digits fall
            // outside A to D. "1234" is sent as "A1234B". Data with its own start character goes
            // through as it is and has to bring its stop character too.
            const bool hasStart = first >= 'A' && first <= 'D';
            in = {BARCODE_CODABAR, hasStart ? std::string(data) : "A" + std::string(data) + "B", {}, {}};
            break;
        }
        case LinearSymbology::Ean8:
            in = fixedLength(data, 7, BARCODE_EANX, BARCODE_EANX_CHK, "takes 7 digits (8 with the check digit)");
            break;
        case LinearSymbology::Ean13:
            in = fixedLength(data, 12, BARCODE_EANX, BARCODE_EANX_CHK, "takes 12 digits (13 with the check digit)");
            break;
        case LinearSymbology::UpcA:
            in = fixedLength(data, 11, BARCODE_UPCA, BARCODE_UPCA_CHK, "takes 11 digits (12 with the check digit)");
            break;
        case LinearSymbology::UpcE0:
            in = upcE(data, '0');
            break;
        case LinearSymbology::UpcE1:
            in = upcE(data, '1');
            break;
        case LinearSymbology::UpcSupp2:
            in = fixedLength(data, 2, BARCODE_EANX, 0, "takes 2 digits");
            break;
        case LinearSymbology::UpcSupp5:
            in = fixedLength(data, 5, BARCODE_EANX, 0, "takes 5 digits");
            break;
        // The Code 128 family does not get here, because linearPattern builds those patterns
        // without libzint.
        default:
            break;
    }
    return in;
}

// linearPattern asks this first, as its comparison with Ean128A means something only within this
// family.
bool isCode128(LinearSymbology s) {
    switch (s) {
        case LinearSymbology::Code128A:
        case LinearSymbology::Code128B:
        case LinearSymbology::Code128C:
        case LinearSymbology::Ean128A:
        case LinearSymbology::Ean128B:
        case LinearSymbology::Ean128C:
            return true;
        default:
            return false;
    }
}

// Codes whose data must be digits before zintInput counts and pads them. libzint reads a '+' in
// EAN and UPC data as the start of an add-on, which this check keeps out. Numeric codes of free
// length, such as 2 of 5, are left to libzint's own checks.
bool isNumericFixed(LinearSymbology s) {
    switch (s) {
        case LinearSymbology::Ean8:
        case LinearSymbology::Ean13:
        case LinearSymbology::UpcA:
        case LinearSymbology::UpcE0:
        case LinearSymbology::UpcE1:
        case LinearSymbology::UpcSupp2:
        case LinearSymbology::UpcSupp5:
            return true;
        default:
            return false;
    }
}

// The wide element in dots: the ratio times the module, never narrower
// than the module (a ratio below 1 or no number) and never beyond a
// thousand modules, so that no width leaves the range of a dot count.
long long wideDots(int module, double ratio) {
    // The finite test comes first because std::clamp would pass a NaN through. Module 4 at ratio
    // 2.2 gives 8.8, rounded to 9 dots.
    const double r = std::isfinite(ratio) ? std::clamp(ratio, 1.0, 1000.0) : 1.0;
    return std::max<long long>(module, roundHalfEven(r * module));
}

// The last edge is the right edge of the code, so it is the width in dots. A pattern without rows
// has width 0, which fittedModule takes as nothing to fit.
long long codeWidth(const LinearPattern& pattern, int module, double ratio) {
    const std::vector<int> edges = linearUnitEdges(pattern, module, ratio);
    return edges.empty() ? 0 : edges.back();
}

}  // namespace

// The comparison is exact, so the caller has to pass the name in upper case.
std::optional<LinearSymbology> linearSymbologyNamed(std::string_view upperName) {
    for (const SymbologyRow& row : symbologies)
        if (upperName == row.name) return row.symbology;
    return std::nullopt;
}

const char* linearSymbologyTitle(LinearSymbology symbology) {
    for (const SymbologyRow& row : symbologies)
        if (row.symbology == symbology) return row.title;
    return "";
}

// Failures come back as a pattern with ok false and a message that begins with the symbology's
// title; linearLayout shows that message in place of the bars.
LinearPattern linearPattern(const LinearBarcodeSettings& settings, std::string_view data) {
    LinearPattern pattern;
    const std::string title = linearSymbologyTitle(settings.symbology);
    if (data.empty()) {
        pattern.error = title + ": no data to encode";
        return pattern;
    }
    if (isCode128(settings.symbology)) {
        // This relies on the order of the enum: the three EAN-128 values follow each other, and so
        // do the three Code 128 values. UPC values also lie above Ean128A, which is harmless only
        // inside the isCode128 branch.
        const bool ean = settings.symbology >= LinearSymbology::Ean128A;
        const LinearSymbology first = ean ? LinearSymbology::Ean128A : LinearSymbology::Code128A;
        // The distance from the family's first member is the start set: Ean128B less Ean128A is 1.
        // The values of Code128Set must therefore keep the order A, B, C.
        const auto start = Code128Set(int(settings.symbology) - int(first));
        const std::vector<int> widths = code128Widths(code128Values(data, start, ean));
        std::vector<bool> row;
        // The widths alternate between bar and space beginning with a bar, so the even ones are
        // dark: widths 2, 1, 2 become the units 1 1 0 1 1.
        for (std::size_t i = 0; i < widths.size(); ++i) row.insert(row.end(), std::size_t(widths[i]), i % 2 == 0);
        pattern.rows = {std::move(row)};
        pattern.rowShares = {1.0};
        pattern.text = std::string(data);
        pattern.ok = true;
        return pattern;
    }
    // Checked before zintInput, which decides by the length of the data alone whether to pad it or
    // to expect a check digit.
    if (isNumericFixed(settings.symbology) && !allDigits(data)) {
        pattern.error = title + ": digits only";
        return pattern;
    }
    const ZintInput in = zintInput(settings, data);
    if (!in.error.empty()) {
        pattern.error = title + " " + in.error;
        return pattern;
    }
    const ZintSymbol symbol = zintEncode(in.symbology, in.data, in.options);
    if (!symbol.ok) {
        pattern.error = title + ": " + symbol.error;
        return pattern;
    }
    pattern.rows = symbol.rows;
    // Heights become shares of the whole, with negative ones counted as 0. If no row has a height,
    // the rows share equally: two rows get 0.5 each.
    double total = 0;
    for (double h : symbol.rowHeights) total += std::max(0.0, h);
    for (double h : symbol.rowHeights)
        pattern.rowShares.push_back(total > 0 ? std::max(0.0, h) / total : 1.0 / double(symbol.rows.size()));
    pattern.wideUnits = wideUnitsOf(settings.symbology);
    // Without text from libzint the data as sent is shown, including padding zeros and added
    // Codabar start and stop characters.
    pattern.text = symbol.text.empty() ? in.data : symbol.text;
    pattern.ok = true;
    return pattern;
}

std::vector<int> linearUnitEdges(const LinearPattern& pattern, int module, double ratio) {
    if (pattern.rows.empty()) return {};
    // The edges come from the first row and serve all rows, which is sound as long as the codes
    // with several rows have a fixed module width.
    const std::vector<bool>& row = pattern.rows.front();
    const long long narrow = std::max(1, module);
    // A module below 1 counts as 1, so that every unit has a width.
    std::vector<long long> edges(row.size() + 1, 0);
    if (pattern.wideUnits < 2) {
        for (std::size_t c = 0; c <= row.size(); ++c) edges[c] = (long long)c * narrow;
    } else {
        // Each element of k units: narrow plus (k - 1) steps towards wide.
        const long long wide = wideDots(int(narrow), ratio);
        // An element is a run of equal units. Its width is set as a whole, so the ratio shapes
        // bars and spaces alike.
        long long x = 0;
        for (std::size_t c = 0; c < row.size();) {
            std::size_t end = c;
            while (end < row.size() && row[end] == row[c]) ++end;
            // Code 39 has wideUnits 2. At module 2 and ratio 3 a wide element is 6 dots: k = 1
            // gives 2 + 0 = 2 and k = 2 gives 2 + 1 * 4 / 1 = 6.
            const long long k = (long long)(end - c);
            const long long dots =
                narrow + roundHalfEven(double(k - 1) * double(wide - narrow) / double(pattern.wideUnits - 1));
            // Edges inside an element are spread evenly: 3 units over 5 dots from x = 10 start at
            // 10, 11 and 13, and the next element at 15. Bars are drawn as whole runs, so only the
            // outer edges show.
            for (std::size_t u = c; u < end; ++u) edges[u] = x + (long long)(u - c) * dots / k;
            x += dots;
            c = end;
            edges[end] = x;
        }
    }
    std::vector<int> out(edges.size());
    // The sums run in long long and are cut to the range of a dot count only here, so a huge
    // module or ratio cannot overflow on the way.
    for (std::size_t i = 0; i < edges.size(); ++i) out[i] = saturatedDots(edges[i]);
    return out;
}

// Scales the module in proportion and then corrects it. A code of 95 units at module 2 is 190 dots
// wide; for a width of 300 the result is 300 * 2 / 190 = 3, which makes 285 dots.
int fittedModule(const LinearPattern& pattern, int module, double ratio, int width) {
    const int present = std::max(1, module);
    const long long codeAtPresent = codeWidth(pattern, present, ratio);
    // With no code to measure or no width to fill, the present module stays, raised to 1 if need
    // be.
    if (codeAtPresent <= 0 || width <= 0) return present;
    long long fitted = std::max<long long>(1, (long long)width * present / codeAtPresent);
    // A module wider than the whole box cannot fit; the bound also keeps the value within int for
    // the casts below.
    fitted = std::min<long long>(fitted, std::max(1, width));
    // Rounding of the wide elements can make the code a little wider at
    // the new module than in proportion: the largest module that fits.
    if (codeWidth(pattern, int(fitted), ratio) > width) {
        // Binary search for the largest module that fits, relying on a code not getting narrower
        // as its module grows. If even module 1 is too wide, the answer is still 1.
        long long lo = 1, hi = fitted;
        while (lo < hi) {
            // Rounding up keeps the search moving: with lo 3 and hi 4 a middle of 3 could set lo
            // to 3 forever, while 4 ends it.
            const long long mid = (lo + hi + 1) / 2;
            if (codeWidth(pattern, int(mid), ratio) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        fitted = lo;
    }
    return int(fitted);
}

BarcodeLayout linearLayout(const LinearBarcodeSettings& settings, const LinearPattern& pattern, int width, int height,
                           const Canvas& canvas) {
    BarcodeLayout layout;
    layout.width = width;
    layout.height = height;
    layout.font = formFont(textFontName, textFontPixels, canvas.dpiY());
    // Text is measured on a separate canvas of the same resolution, so the font of the caller's
    // canvas stays untouched.
    NullCanvas measure(canvas.dpiX(), canvas.dpiY());
    measure.setFont(layout.font);
    const int textHeight = measure.textHeight("0");

    // The message stands alone at the top-left corner of the box, without bars.
    if (!pattern.ok) {
        layout.texts.push_back({0, 0, pattern.error});
        return layout;
    }
    // The module is taken as it is set; fitting it to the width is the work of fittedModule,
    // before this call.
    const std::vector<int> x = linearUnitEdges(pattern, settings.module, settings.ratio);
    const int codeWidth = x.empty() ? 0 : x.back();
    const bool textBelow = settings.text != HumanReadable::None;
    const bool nameAbove = settings.text == HumanReadable::Both;
    const int top = nameAbove ? textHeight : 0;
    // The bars keep at least one dot of height even when the text fills the box. With height 100
    // and text 13 dots high, BOTH puts the bars between 13 and 87.
    const int bottom = std::max(top + 1, textBelow ? height - textHeight : height);

    double share = 0;
    for (std::size_t r = 0; r < pattern.rows.size(); ++r) {
        // The running share is rounded, not each row's height, so a row starts on the very dot
        // where the one above ends.
        const int rowTop = top + int(std::lround(share * (bottom - top)));
        share += r < pattern.rowShares.size() ? pattern.rowShares[r] : 0;
        // The last row ends at bottom itself, so rounding errors in the summed shares leave no gap
        // above the text.
        const int rowBottom = r + 1 == pattern.rows.size() ? bottom : top + int(std::lround(share * (bottom - top)));
        // The tall bars of POSTNET are dark in both rows at the same columns, and addModuleRuns
        // joins them into one rectangle each.
        addModuleRuns(layout.bars, pattern.rows[r], x, rowTop, rowBottom);
    }

    // Centred on the code, not on the box. A text wider than the code starts left of it: 101 dots
    // over a code of 95 begin at -3.
    auto centred = [&](const std::string& text, int y) {
        layout.texts.push_back({(codeWidth - measure.textWidth(text)) / 2, y, text});
    };
    const std::string title = linearSymbologyTitle(settings.symbology);
    if (nameAbove) centred(title, 0);
    // Here the title takes the place of the encoded text under the bars; for BOTH it stands above
    // them and the text below.
    if (settings.text == HumanReadable::Type) centred(title, bottom);
    if (settings.text == HumanReadable::Code || settings.text == HumanReadable::Both) centred(pattern.text, bottom);
    return layout;
}

}  // namespace lumeck
