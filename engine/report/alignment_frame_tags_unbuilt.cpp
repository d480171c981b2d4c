// Definitions of alignment_frame_tags.h until alignment and frames land:
// each refuses the tags it stands for (they are drawn as text) and lets the
// others go on along the chain.
#include "alignment_frame_tags.h"

#include "interpreter.h"
#include "util/strings.h"

#include <string_view>

namespace lumeck {

namespace {

// The handlers below differ only in the test passed here. They ignore the tag text and change no
// position, alignment mode or collected runs themselves.
TagResult refuseIf(bool mine) { return mine ? TagResult::Refused : TagResult::NotMine; }

bool begins(const Interpreter& interp, std::string_view prefix) { return startsStr(interp.tagName(), prefix); }

// The size test comes first so that name[1] exists: a bare "/" closes nothing. With letters "CJR",
// "/JUST" matches on its J, and whatever follows that letter is not looked at.
bool closes(const Interpreter& interp, std::string_view letters) {
    const std::string& name = interp.tagName();
    return name.size() > 1 && name[0] == '/' && letters.find(name[1]) != std::string_view::npos;
}

}  // namespace

TagResult doTagAtPosition(Interpreter& i, const std::string&) { return refuseIf(begins(i, "AT=")); }
TagResult doTagCenter(Interpreter& i, const std::string&) { return refuseIf(begins(i, "CENTER")); }
TagResult doTagChain(Interpreter& i, const std::string&) { return refuseIf(begins(i, "CHAIN=")); }
// Matches on the single letter, so CENTER and CHAIN= tags would be claimed here too; it has to
// stay behind their handlers in the C chain.
TagResult doTagColumn(Interpreter& i, const std::string&) { return refuseIf(begins(i, "C")); }
TagResult doTagDecimal(Interpreter& i, const std::string&) {
    // Two tests are needed, since "DECIMAL=" does not begin with "DEC=".
    return refuseIf(begins(i, "DEC=") || begins(i, "DECIMAL="));
}
TagResult doTagFrame(Interpreter& i, const std::string&) { return refuseIf(begins(i, "FRAME#")); }
TagResult doTagIndent(Interpreter& i, const std::string&) { return refuseIf(begins(i, "INDENT")); }
TagResult doTagJust(Interpreter& i, const std::string&) { return refuseIf(begins(i, "JUST")); }
// Compares the whole name, so a longer one such as "NEXTFRAME2" is NotMine.
TagResult doTagNextFrame(Interpreter& i, const std::string&) { return refuseIf(i.tagName() == "NEXTFRAME"); }
TagResult doTagRight(Interpreter& i, const std::string&) { return refuseIf(begins(i, "RIGHT")); }
TagResult doTagUse(Interpreter& i, const std::string&) { return refuseIf(begins(i, "USE#")); }
TagResult doTagCloseAlignment(Interpreter& i, const std::string&) { return refuseIf(closes(i, "CJR")); }
TagResult doTagCloseIndent(Interpreter& i, const std::string&) { return refuseIf(i.tagName() == "/INDENT"); }
TagResult doTagCloseUse(Interpreter& i, const std::string&) { return refuseIf(begins(i, "/USE")); }
// Takes "=#NAME" as well, which the "#" test below does not match because its first character is
// "=".
TagResult doTagGoToPosition(Interpreter& i, const std::string&) { return refuseIf(begins(i, "=")); }
TagResult doTagDefinePosition(Interpreter& i, const std::string&) { return refuseIf(begins(i, "#")); }

}  // namespace lumeck
