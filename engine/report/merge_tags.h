#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

// MERGE-NEXT: the next record of the merge data file; refused while
// merging is off.
TagResult doTagMergeNext(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
