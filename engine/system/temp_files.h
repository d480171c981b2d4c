// Temporary files of a run.
#pragma once

#include <string>
#include <string_view>

namespace lumeck {

// Creates a new, empty file with a unique name in the temporary folder and
// returns its full path. The name is built from the first three characters
// of the prefix ("~lPrint" gives "~lP1A2B.tmp"). Throws std::runtime_error
// when no file can be created there.
std::string makeTempFileName(std::string_view prefix);

}  // namespace lumeck
