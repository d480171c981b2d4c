/*
 * Leaves creating the file, and any failure, to the platform layer.
 */
#include "temp_files.h"

#include "platform/process.h"

namespace lumeck {

std::string makeTempFileName(std::string_view prefix) { return createTempFile(prefix); }

}  // namespace lumeck
