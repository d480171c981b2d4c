// The process's environment variables.
#pragma once

#include <string>

namespace lumeck {

// The value of the variable; empty when it is not set.
std::string getEnvVar(const std::string& name);
// Sets the variable; 0 on success, else the system error code.
int setEnvVar(const std::string& name, const std::string& value);

}  // namespace lumeck
