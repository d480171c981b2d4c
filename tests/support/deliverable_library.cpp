// Links the test program as the library deliverable.
#include "platform/deliverable.h"

lumeck::Deliverable lumeck::deliverable() { return lumeck::Deliverable::Library; }
