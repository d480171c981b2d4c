// The output routines of the run. This first version opens a target made
// by the interpreter's targetFactory (or none) and keeps the page counter
// and the position; the output-target code replaces it with the three real
// targets (page printer, direct printing, direct PDF output).
#include "output.h"

#include "interpreter.h"
#include "platform/canvas.h"

#include <cmath>

namespace lumeck {

OutputTarget::~OutputTarget() = default;

void beginDocument(Interpreter& interp) {
    if (!interp.target && interp.targetFactory) interp.target = interp.targetFactory(interp);
    if (!interp.target) return;
    interp.target->beginDocument(interp);
    interp.canvas = interp.target->canvas();
}

void startOutput(Interpreter& interp) {
    if (interp.output.outputOpen) return;
    beginDocument(interp);
    interp.output.outputOpen = true;
}

void endPage(Interpreter& interp) { startOutput(interp); }

void newPage(Interpreter& interp) {
    startOutput(interp);
    endPage(interp);
    ++interp.output.pageCounter;
    if (interp.target) {
        interp.target->switchPage(interp);
        interp.canvas = interp.target->canvas();
    }
    interp.position.currentX = interp.geometry.leftOffset;
    interp.position.currentY =
        interp.geometry.topOffset - static_cast<int>(std::lround(interp.geometry.lineHeight));
}

void endDocument(Interpreter& interp) {
    if (interp.target) interp.target->endDocument(interp);
}

}  // namespace lumeck
