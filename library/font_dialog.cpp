/*
 * Turns a font from report tags into dialog widgets and back into text. A run goes one way:
 * fontFromTags fills a ChosenFont, the dialog's constructor loads it into the widgets, chosen()
 * reads them back after confirmation, and fontDialogText writes the result. The widgets hold the
 * dialog's only copy of the choice, so chosen() needs the box to be still alive. The tags that
 * fontDialogText writes are in the form fontFromTags reads, so one dialog's result can preset the
 * next.
 */
#include "font_dialog.h"

#include "platform/font_metrics.h"
#include "platform/text_codec.h"
#include "report/option_values.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <stdexcept>

namespace lumeck::library {

namespace {

struct BasicColor {
    const char* name;
    Color color;
};

// The colours of the font dialog, as the desktop's font dialog offers them.
constexpr BasicColor basicColors[] = {
    {"Black", rgb(0, 0, 0)},         {"Maroon", rgb(128, 0, 0)},    {"Green", rgb(0, 128, 0)},
    {"Olive", rgb(128, 128, 0)},     {"Navy", rgb(0, 0, 128)},      {"Purple", rgb(128, 0, 128)},
    {"Teal", rgb(0, 128, 128)},      {"Gray", rgb(128, 128, 128)},  {"Silver", rgb(192, 192, 192)},
    {"Red", rgb(255, 0, 0)},         {"Lime", rgb(0, 255, 0)},      {"Yellow", rgb(255, 255, 0)},
    {"Blue", rgb(0, 0, 255)},        {"Fuchsia", rgb(255, 0, 255)}, {"Aqua", rgb(0, 255, 255)},
    {"White", rgb(255, 255, 255)},
};

// Keeps the value within int, so the size can be cast without loss and a colour part times 65536
// still fits in long long.
long long wholeNumber(std::string_view text) {
    const auto n = parseInteger(trimBlanks(text));
    if (!n || *n < INT_MIN || *n > INT_MAX)
        throw std::invalid_argument("'" + std::string(text) + "' is no whole number");
    return *n;
}

}  // namespace

FontDialogBox::FontDialogBox(const ChosenFont& preset, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Font"));
    nameBox = new QComboBox(this);
    // Editable, so that a preset name that is not among the installed fonts can still be shown and
    // kept.
    nameBox->setEditable(true);
    for (const std::string& family : installedFontFamilies()) nameBox->addItem(QString::fromStdString(family));
    nameBox->setCurrentText(toQString(preset.name));
    sizeBox = new QSpinBox(this);
    // Must come before setValue, which clamps to the range: with the spin box's default maximum of
    // 99, a preset of 120 would turn into 99.
    sizeBox->setRange(0, 32767);  // no limits of its own
    sizeBox->setValue(preset.size);
    boldBox = new QCheckBox(tr("Bold"), this);
    boldBox->setChecked(preset.bold);
    italicBox = new QCheckBox(tr("Italic"), this);
    italicBox->setChecked(preset.italic);
    underlineBox = new QCheckBox(tr("Underline"), this);
    underlineBox->setChecked(preset.underline);
    strikeOutBox = new QCheckBox(tr("Strikeout"), this);
    strikeOutBox->setChecked(preset.strikeOut);
    colorBox = new QComboBox(this);
    // The colour is stored as quint32 here, in findData and in chosen(); the types must stay alike
    // for the lookup and the reading back to work.
    for (const BasicColor& c : basicColors) colorBox->addItem(tr(c.name), QVariant::fromValue(quint32(c.color)));
    int current = colorBox->findData(QVariant::fromValue(quint32(preset.color)));
    // A preset outside the table, such as 10,20,30, gets an entry of its own, so confirming the
    // dialog unchanged keeps that colour.
    if (current < 0) {
        colorBox->addItem(tr("Custom"), QVariant::fromValue(quint32(preset.color)));
        current = colorBox->count() - 1;
    }
    colorBox->setCurrentIndex(current);

    auto* form = new QFormLayout;
    form->addRow(tr("Font:"), nameBox);
    form->addRow(tr("Size:"), sizeBox);
    form->addRow(boldBox);
    form->addRow(italicBox);
    form->addRow(underlineBox);
    form->addRow(strikeOutBox);
    form->addRow(tr("Color:"), colorBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ChosenFont FontDialogBox::chosen() const {
    ChosenFont f;
    f.name = fromQString(nameBox->currentText());
    f.size = sizeBox->value();
    f.bold = boldBox->isChecked();
    f.italic = italicBox->isChecked();
    f.underline = underlineBox->isChecked();
    f.strikeOut = strikeOutBox->isChecked();
    f.color = Color(colorBox->currentData().value<quint32>());
    return f;
}

// Later tags override earlier ones, and whatever the tags leave out keeps its value from the font
// passed in.
ChosenFont fontFromTags(std::string_view tags, ChosenFont font) {
    std::size_t start = 0;
    while (start <= tags.size()) {
        // Without a closing ">" the piece runs to the end of the text; start then passes the size
        // and the loop ends.
        const std::size_t close = std::min(tags.find('>', start), tags.size());
        const std::string_view piece = tags.substr(start, close - start);
        if (piece.empty()) break;
        // Tested before the single letters, because case 'F' would otherwise take "GCOLOR=..." as
        // a font name.
        if (startsStr(piece, "<FGCOLOR")) {
            const std::size_t eq = piece.find('=');
            const std::string value(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
            // Red goes in the low byte: "255,128,0" gives 255 + 128 * 256 + 0 = 33023.
            const long long color = wholeNumber(getField(1, value, ',')) + wholeNumber(getField(2, value, ',')) * 256 +
                                    wholeNumber(getField(3, value, ',')) * 65536;
            font.color = Color(std::uint64_t(color));
        } else if (piece.size() >= 2 && piece[0] == '<') {
            switch (piece[1]) {
                case 'B': font.bold = true; break;
                case 'I': font.italic = true; break;
                case 'K': font.strikeOut = true; break;
                case 'U': font.underline = true; break;
                case 'F': font.name = std::string(piece.substr(2)); break;
                case 'P': font.size = int(wholeNumber(piece.substr(2))); break;
                // Closing tags such as "</B>" land here by their "/" and change nothing; a style
                // is off unless the starting font or a tag sets it.
                default: break;
            }
        }
        start = close + 1;
    }
    return font;
}

// Arial, 10 points, bold and black gives "Arial,10,B", then "<FArial><P10><B></U></I></K>": the
// first line names only the styles that are on, the second states all four.
std::string fontDialogText(const ChosenFont& f) {
    const std::string size = std::to_string(f.size);
    std::string spec = f.name + "," + size;
    if (f.bold) spec += ",B";
    if (f.underline) spec += ",U";
    if (f.italic) spec += ",I";
    if (f.strikeOut) spec += ",K";
    std::string tags = "<F" + f.name + "><P" + size + ">";
    tags += f.bold ? "<B>" : "</B>";
    tags += f.underline ? "<U>" : "</U>";
    tags += f.italic ? "<I>" : "</I>";
    tags += f.strikeOut ? "<K>" : "</K>";
    // Black needs no tag, since a default ChosenFont already starts with it.
    if (f.color != clBlack)
        tags += "<FGCOLOR=" + std::to_string(redOf(f.color)) + "," + std::to_string(greenOf(f.color)) + "," +
                std::to_string(blueOf(f.color)) + ">";
    return spec + "\n" + tags;
}

}  // namespace lumeck::library
