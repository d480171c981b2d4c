// Named positions and frames: the run's list of named points ("#NAME") and
// frames ("+NAME"), the way text flows from a full frame into the next one
// or onto a new page, and the tags that define, use and leave positions and
// frames: #NAME, =NAME, AT=, FRAME#, USE#, /USE, NEXTFRAME, CHAIN=, INDENT
// and /INDENT.
//
// The list keeps the order its names were first defined in (the table ruler
// stores its columns as the positions 900, 901 and up and reads them back in
// that order); a name defined again keeps its place with the new value.
#pragma once

#include "dispatcher.h"
#include "platform/geometry.h"
#include "state.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace lumeck {

class Interpreter;

// Stores the point (x, y) under "#" and the upper-cased name, replacing an
// entry of the same name.
void setPosition(Interpreter& interp, std::string_view name, int x, int y);
// The point of "#" and the name (case ignored; at most 256 characters of the
// name count); (-1, -1) when there is none.
Point getPosition(const Interpreter& interp, std::string_view name);

// The frame "+NAME" (case ignored): left, top, right, bottom and the
// optional next frame; all zero and no next frame when there is none.
Tframe getFrame(const Interpreter& interp, std::string_view name);

// One text's way through full frames. A frame that cannot hold the next
// piece of the text sends it on to the next frame of the chain, or with
// automatic page break to the restart frame on a new page. Without any text
// placed in between, the flow ends when the chain comes back to a frame it
// already passed, or when a new page would follow a page that the flow
// started and no text reached; the rest of the text is dropped. So a frame
// too small or too narrow for any character, a chain in a circle and an
// automatic page break into such a frame end after one round, and such a
// frame costs at most one blank page however much text comes.
class FrameFlow {
public:
    explicit FrameFlow(FrameState& frame) : frame_(frame) {}
    // Text was placed: the next full frame starts a new round.
    void placed() {
        framesPassed_.clear();
        frame_.pageWithoutText = false;
    }
    // The flow ended; the rest of the text is dropped.
    bool dropped() const { return dropped_; }

private:
    friend bool flowToNextFrame(Interpreter& interp, FrameFlow& flow);
    FrameState& frame_;
    std::unordered_set<std::string> framesPassed_;  // upper-cased names loaded since text was placed
    bool dropped_ = false;
};

// The current frame is full: loads the next frame of the chain, or starts a
// new page and loads the restart frame, and puts the position at the new
// frame's left edge plus the indent, at its top, with the column target at
// its right edge. False (and flow.dropped()) when the text is to be dropped.
bool flowToNextFrame(Interpreter& interp, FrameFlow& flow);

// Where the lines of the current frame start: its left edge plus the indent.
int frameLineStart(const Interpreter& interp);

// ---- tag handlers (rows of handler_table.cpp) ------------------------------
TagResult doTagDefinePosition(Interpreter& interp, const std::string& tagText);  // #NAME
TagResult doTagGoToPosition(Interpreter& interp, const std::string& tagText);    // =NAME, =#NAME
TagResult doTagAtPosition(Interpreter& interp, const std::string& tagText);      // AT=v[,h]
TagResult doTagFrame(Interpreter& interp, const std::string& tagText);           // FRAME#NAME
TagResult doTagUse(Interpreter& interp, const std::string& tagText);             // USE#NAME[,AUTO]
TagResult doTagNextFrame(Interpreter& interp, const std::string& tagText);       // NEXTFRAME
TagResult doTagChain(Interpreter& interp, const std::string& tagText);           // CHAIN=A,B,...
TagResult doTagIndent(Interpreter& interp, const std::string& tagText);          // INDENT, INDENT=n, INDENT=Cn
// /USE... and /INDENT.
TagResult doTagCloseFrame(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
