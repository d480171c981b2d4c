// Opening a file the way the desktop shell does, and waiting for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

// Opens file with the parameters in folder and waits until the started
// program has ended, handling Qt events every 50 ms meanwhile. An
// executable program is run directly with the parameters as its argument
// vector (never through a shell); any other file or an address is opened
// with the desktop's opener. 0 once the program has ended; -1 when it
// could not be started, after a message box with the reason. showMode is
// the window show mode of the original platform and has no effect here.
int shellExecuteAndWait(const std::string& file, const std::string& parameters, const std::string& folder,
                        int showMode = -1);

// Splits a parameter text into arguments at blanks and tabs; double quotes
// group blanks into one argument and are removed, two double quotes inside
// a quoted part stand for one.
std::vector<std::string> splitArguments(std::string_view parameters);

}  // namespace lumeck
