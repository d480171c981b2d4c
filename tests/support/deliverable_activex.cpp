// Links the test program as the activex deliverable.
#include "platform/deliverable.h"

lumeck::Deliverable lumeck::deliverable() { return lumeck::Deliverable::ActiveX; }
