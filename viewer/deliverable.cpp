// This program is the viewer deliverable.
#include "platform/deliverable.h"

lumeck::Deliverable lumeck::deliverable() { return lumeck::Deliverable::Viewer; }
