// The BARCODE tag: its fields, its rectangle and its three kinds of symbol.
#include "barcodes.h"

#include "lines_boxes.h"

#include "barcode_linear.h"
#include "barcode_matrix.h"
#include "fonts.h"
#include "interpreter.h"
#include "maxicode.h"
#include "platform/messages.h"
#include "run_hooks.h"
#include "text.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lumeck {

namespace {

// The stand-ins of "\," and "\=" while the tag is split.
constexpr char EscapedComma = 19;
constexpr char EscapedEquals = 1;

// Runs on single fields after the split, so a comma restored here can no longer cut a value in
// two.
std::string restoreFieldEscapes(std::string text) {
    for (char& c : text) {
        if (c == EscapedComma)
            c = ',';
        else if (c == EscapedEquals)
            c = '=';
    }
    return text;
}

// Keeps empty fields ("a,,b" gives three) and returns at least one field even for empty text,
// which lets drawBarcode use fields.front() unchecked.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// One field of the tag: as written and upper-cased.
struct Field {
    std::string text;
    std::string upper;
    // The key: before the first "=".
    std::string key() const { return upper.substr(0, upper.find('=')); }
    // The value: after the first "=" up to the next one; empty without "=".
    static std::string part(const std::string& s) {
        // For "V=a=b" this gives "a", while barcodeText gives "a=b".
        const std::size_t eq = s.find('=');
        if (eq == std::string::npos) return {};
        const std::size_t next = s.find('=', eq + 1);
        return s.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    }
    // Upper case, so that callers can compare it with keywords directly.
    std::string value() const { return part(upper); }
    std::string valueAsWritten() const { return restoreFieldEscapes(part(text)); }
    // The barcode text: everything after the first "=", as written.
    std::string barcodeText() const {
        const std::size_t eq = text.find('=');
        return eq == std::string::npos ? std::string() : restoreFieldEscapes(text.substr(eq + 1));
    }
    // An empty field gives '\0', which matches no case in the switches below and is thus skipped.
    char first() const { return upper.empty() ? '\0' : upper[0]; }
};

// A whole number of a field, or none; a value that is no whole number is
// told in a notice and the field is left out (the run goes on).
std::optional<int> wholeNumber(const Field& field) {
    // The limit of a million either way keeps the conversion to int exact; a number beyond it gets
    // the same notice as text that is no number.
    const std::string value = field.value();
    if (const auto n = parseInteger(value); n && *n >= -1000000 && *n <= 1000000) return int(*n);
    showNotice(Interpreter::interpreterCaption(),
               "BARCODE: " + field.text + " is not a whole number; the field is left out");
    return std::nullopt;
}

// Both edges count: 10 to 19 is 10 dots. The subtraction is done in long long so that far-apart
// edges cannot overflow an int before saturatedDots sees the result.
int boxDots(int from, int to) { return saturatedDots((long long)to - from + 1); }

// Works on the run's stored settings by reference: a field that is missing or has an unusable
// value leaves what an earlier tag set. The barcode text is local, so it has to come with each
// tag. The module fitted to the width is stored too, and the next tag starts from it.
void drawLinear(Interpreter& interp, const std::vector<Field>& fields, const Rect& rect, const BarcodeColors& colors) {
    LinearBarcodeSettings& s = interp.barcodes.linear;
    std::string data;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const Field& f = fields[i];
        const std::string value = f.value();
        switch (f.first()) {
            case 'A':
                if (isNumber(value)) s.angle = toFloat(value);
                break;
            case 'C':
                // A bare "C" has an empty value and turns the check digit on; an unknown word
                // changes nothing.
                if (value == "NONE" || value == "FALSE")
                    s.checkDigit = false;
                else if (value == "MOD10" || value == "TRUE" || value.empty())
                    s.checkDigit = true;
                break;
            case 'M':
                // A module below one dot would leave the code no width to fit.
                if (isNumber(value)) s.module = std::max(1, truncDots(toFloat(value)));
                break;
            case 'R':
                if (isNumber(value)) s.ratio = toFloat(value);
                break;
            case 'S':
                if (value == "NONE")
                    s.text = HumanReadable::None;
                else if (value == "CODE")
                    s.text = HumanReadable::Code;
                else if (value == "TYPE")
                    s.text = HumanReadable::Type;
                else if (value == "BOTH")
                    s.text = HumanReadable::Both;
                break;
            case 'T':
                // An unknown name keeps the stored symbology, so a tag can also leave T out and
                // repeat the last kind of linear code.
                if (auto symbology = linearSymbologyNamed(value)) s.symbology = *symbology;
                break;
            case 'V':
                data = f.barcodeText();
                break;
            default:
                break;
        }
    }
    const int width = boxDots(rect.left, rect.right), height = boxDots(rect.top, rect.bottom);
    // The pattern comes first because fittedModule needs it to choose a module for the width, and
    // linearLayout then reads that module from s. A failed pattern skips the fitting but is still
    // laid out and drawn after the notice.
    const LinearPattern pattern = linearPattern(s, data);
    if (pattern.ok)
        s.module = fittedModule(pattern, s.module, s.ratio, width);
    else
        showNotice(Interpreter::interpreterCaption(), "BARCODE: " + pattern.error);
    const BarcodeLayout layout = linearLayout(s, pattern, width, height, *interp.canvas);
    drawBarcodeLayout(*interp.canvas, layout, {rect.left, rect.top}, s.angle, colors);
    // Here right and bottom lie one past the last dot: a tag from 10 to 19 passes 10 and 20.
    htmlLinearBarcode(interp, {rect.left, rect.top, rect.left + width, rect.top + height}, data);
}

void drawMatrix(Interpreter& interp, const std::vector<Field>& fields, const std::string& symbology, const Rect& rect,
                const BarcodeColors& colors, const std::string& upperTag) {
    // A reference to the run's settings: pdfColumns and pdfRows are not reset below, so they carry
    // over to later PDF417 tags until a COL or ROW field changes them.
    MatrixBarcodeSettings& m = interp.barcodes.matrix;
    m.caption = false;
    m.angle = 0;
    m.dataMatrixSize = 0;
    std::string text;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const Field& f = fields[i];
        const std::string value = f.value();
        switch (f.first()) {
            case 'A':
                if (isNumber(value)) m.angle = truncDots(toFloat(value));
                break;
            case 'G': {
                // dataMatrixSizeNumber looks up lower-case sizes, but value is upper case.
                std::string lower = value;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
                // The number 0 means no such size. If no earlier G field gave a valid one, the
                // size stays automatic, the user gets a message and the symbol is still drawn.
                if (const int n = dataMatrixSizeNumber(lower)) m.dataMatrixSize = n;
                if (m.dataMatrixSize == 0)
                    showMessage(Interpreter::interpreterCaption(),
                                "Incorrect geometry value \"" + lower + "\" in DataMatrix barcode:\n   " + upperTag,
                                MsgIcon::Warning);
                break;
            }
            case 'S':
                // The three words have the same effect here, as the caption is just on or off.
                if (value == "CODE" || value == "TYPE" || value == "BOTH") m.caption = true;
                break;
            case 'V':
                text = f.barcodeText();
                break;
            default:
                break;
        }
    }
    // A second pass reads the PDF417 fields. Their names begin with C, R, M or E, letters the
    // switch above ignores, so neither pass disturbs the other. Names are matched by prefix:
    // "COLUMNS=4" sets pdfColumns to 4. Compaction and error level go back to their defaults for
    // each PDF417 tag.
    if (symbology == "PDF417") {
        m.symbology = MatrixSymbology::Pdf417;
        m.pdfCompaction = Pdf417Compaction::Text;
        m.pdfErrorLevel = -1;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const std::string value = f.value();
            if (f.first() == 'V') continue;
            if (startsStr(f.upper, "COL")) {
                if (auto n = wholeNumber(f)) m.pdfColumns = *n;
            } else if (startsStr(f.upper, "ROW")) {
                if (auto n = wholeNumber(f)) m.pdfRows = *n;
            } else if (startsStr(f.upper, "MODE")) {
                if (startsStr(value, "BIN"))
                    m.pdfCompaction = Pdf417Compaction::Byte;
                else if (startsStr(value, "TEXT"))
                    m.pdfCompaction = Pdf417Compaction::Text;
                else if (startsStr(value, "NUM"))
                    m.pdfCompaction = Pdf417Compaction::Numeric;
            } else if (startsStr(f.upper, "EC")) {
                // The first character decides: "5" gives level 5, while a value that does not
                // begin with 0 to 8 leaves the level as it was.
                if (!value.empty() && value[0] >= '0' && value[0] <= '8') m.pdfErrorLevel = value[0] - '0';
            }
        }
    }
    // A TAB is a line break in the symbol.
    std::string encoded;
    // One byte becomes two, so "a", TAB, "b" is encoded as four bytes. The HTML hook below gets
    // this text as well.
    for (char c : text) encoded += c == '\t' ? std::string("\r\n") : std::string(1, c);
    if (symbology == "DATAMATRIX") m.symbology = MatrixSymbology::DataMatrix;
    if (symbology == "QRCODE") m.symbology = MatrixSymbology::QrCode;
    const int width = boxDots(rect.left, rect.right), height = boxDots(rect.top, rect.bottom);
    const BarcodeLayout layout = matrixLayout(m, encoded, width, height, *interp.canvas);
    // A layout with a text but no bars is the reason for a failed encoding, so its first text
    // serves as the notice. It is also drawn in the symbol's place.
    if (layout.bars.empty() && !layout.texts.empty())
        showNotice(Interpreter::interpreterCaption(), "BARCODE: " + layout.texts.front().text);
    drawBarcodeLayout(*interp.canvas, layout, {rect.left, rect.top}, m.angle, colors);
    htmlBarcode2D(interp, {rect.left, rect.top, rect.left + width, rect.top + height}, encoded);
}

// Starts from a new symbol for each tag, so unlike the other two kinds nothing lasts from one tag
// to the next. Keys must match in full, except that any key beginning with V gives the data.
void drawMaxicode(Interpreter& interp, const std::vector<Field>& fields, const Rect& rect,
                  const BarcodeColors& colors) {
    TMaxicode symbol;
    symbol.BarColor = colors.bars;
    symbol.BackColor = colors.background;
    // Holds unless a MODE field gives a valid mode.
    symbol.mode = 2;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const Field& f = fields[i];
        const std::string key = f.key();
        if (key == "COUNTRY") {
            symbol.country = f.valueAsWritten();
        } else if (key == "MODE") {
            const std::string value = f.value();
            // An empty value or a wrong first character is passed over without a notice. A value
            // such as "25" gets past this test and is stopped by the range check below.
            if (value.empty() || value[0] < '2' || value[0] > '6') continue;
            // Only the modes 2 to 6 exist; another number would not fit
            // the symbol's six-bit mode codeword.
            if (auto n = wholeNumber(f); n && *n >= 2 && *n <= 6) symbol.mode = *n;
        } else if (key == "SERVICECLASS") {
            symbol.serviceClass = f.valueAsWritten();
        } else if (key == "ZIP") {
            symbol.zipCode = f.valueAsWritten();
        } else if (!key.empty() && key[0] == 'V') {
            symbol.data = f.barcodeText();
        }
    }
    // At least 300 dpi: a canvas of 96 dpi is treated as 300, one of 600 keeps its 600.
    symbol.setResolution(std::max(300, interp.canvas->dpiY()));
    symbol.processTilde = true;
    // Just the top left corner of the rectangle is used; its width and height do not reach the
    // symbol.
    symbol.offsetX = rect.left;
    symbol.offsetY = rect.top;
    symbol.paintBarcode(*interp.canvas);
}

}  // namespace

void drawBarcode(Interpreter& interp, const std::string& tagText) {
    if (!interp.canvas) return;
    // "\," and "\=" hold commas and equals signs within values.
    std::string text =
        replaceAll(replaceAll(tagText, "\\,", std::string(1, EscapedComma)), "\\=", std::string(1, EscapedEquals));
    const std::string upper = asciiUpper(text);
    const std::vector<std::string> written = splitFields(text), upperFields = splitFields(upper);
    std::vector<Field> fields;
    for (std::size_t i = 0; i < written.size(); ++i) fields.push_back({written[i], upperFields[i]});

    const Rect rect = getTagRect(interp, fields.front().upper);
    std::string symbology;
    // The first T field decides. With none, symbology stays empty and the tag goes to drawLinear.
    for (std::size_t i = 1; i < fields.size(); ++i)
        if (fields[i].first() == 'T') {
            symbology = fields[i].value();
            break;
        }
    const BarcodeColors colors{currentFont(interp).color, interp.pens.fillColor, interp.pens.transparent};
    // Passes the tag with its escapes as typed, since drawMatrix quotes it in a message.
    if (symbology == "DATAMATRIX" || symbology == "QRCODE" || symbology == "PDF417")
        drawMatrix(interp, fields, symbology, rect, colors, asciiUpper(tagText));
    else if (symbology == "MAXICODE")
        drawMaxicode(interp, fields, rect, colors);
    else
        drawLinear(interp, fields, rect, colors);
}

// NotMine lets the dispatcher try the next handler. Accepted ends the search, even when the text
// could not be encoded, because the user has been told by then.
TagResult doTagBarcode(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "BARCODE")) return TagResult::NotMine;
    drawBarcode(interp, tagText);
    return TagResult::Accepted;
}

}  // namespace lumeck
