// Which deliverable the engine is linked into. Each deliverable (and each
// test program) defines this function once; the choice is made when the
// program is linked, never at run time, so no caller can change it.
#pragma once

namespace lumeck {

enum class Deliverable { Viewer, Library, ActiveX };

Deliverable deliverable();

inline bool inViewerProgram() { return deliverable() == Deliverable::Viewer; }
inline bool inLibrary() { return deliverable() == Deliverable::Library; }
inline bool inActiveX() { return deliverable() == Deliverable::ActiveX; }

}  // namespace lumeck
