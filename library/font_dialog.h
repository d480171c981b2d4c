// The font dialog of fontDialog: a font name among the installed fonts, a
// size in points, bold, italic, underline and strike-out, and a colour of
// the sixteen basic colours. It starts at "MS Sans Serif", 8 points, and is
// run through the dialog layer (headless it answers "cancelled" at once).
#pragma once

#include "platform/geometry.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace lumeck::library {

struct ChosenFont {
    std::string name = "MS Sans Serif";  // Windows-1252
    int size = 8;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    Color color = clBlack;  // red in the low byte
};

class FontDialogBox : public QDialog {
    Q_OBJECT
public:
    explicit FontDialogBox(const ChosenFont& preset, QWidget* parent = nullptr);
    ChosenFont chosen() const;

    QComboBox* nameBox;
    QSpinBox* sizeBox;
    QCheckBox* boldBox;
    QCheckBox* italicBox;
    QCheckBox* underlineBox;
    QCheckBox* strikeOutBox;
    QComboBox* colorBox;
};

// The preset of the dialog from a line of report tags ("<FArial><P10><B>",
// "<FGCOLOR=r,g,b>"): pieces up to ">" in order, up to the first empty
// one. Throws std::invalid_argument for a size or colour that is no whole
// number.
ChosenFont fontFromTags(std::string_view tags, ChosenFont font = {});

// The two lines of a confirmed dialog: the font specification, a line
// feed, and the report tags of the font.
std::string fontDialogText(const ChosenFont& font);

}  // namespace lumeck::library
