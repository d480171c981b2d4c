// The page background picture of a run (BACK ... /BACK): what a report
// draws between the two tags goes into one picture that lies beneath every
// page of the run on the screen, in the thumbnails and in the exports, and
// is never printed (page_background.h draws a page on it). Every BACK of a
// run adds to the same picture; a page change ends background drawing, as
// /BACK does.
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// Ends background drawing when it is active: the page's own canvas and the
// font BACK put aside are current again (the position is the caller's).
void closeBackgroundPicture(Interpreter& interp);
// The end of the run's clean-up: background drawing ends and the run's
// picture is dropped, from the document too.
void freeBackgroundPicture(Interpreter& interp);

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
// BACK...: what is drawn next goes into the background picture, from the top
// margin on, in the current font.
TagResult doTagBack(Interpreter& interp, const std::string& tagText);
// /BACK...: the page is drawn on again, at the position BACK left; nothing
// without BACK.
TagResult doTagCloseBack(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
