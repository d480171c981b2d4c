// The two panning cursors of the preview: an open hand while the mouse
// rests over the page, a closed hand while it drags the page along. Both
// are drawn here, once, on first use (a QGuiApplication must exist).
#pragma once

class QCursor;

namespace lumeck {

enum class HandCursor { Open, Closed };

const QCursor& handCursor(HandCursor which);

}  // namespace lumeck
