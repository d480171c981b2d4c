// The pictures of the preview window's buttons and its icon, drawn in code.
#pragma once

#include <QIcon>

namespace lumeck {

enum class Glyph {
    FullWidth, FullPage, ZoomIn, ZoomOut,
    First, Previous, Next, Last,
    Search, Print, PrintPage, Export, Mail, Fax,
    Style, Info, Exit,
    Window,  // the window's icon
};

QIcon toolbarGlyph(Glyph glyph);

}  // namespace lumeck
