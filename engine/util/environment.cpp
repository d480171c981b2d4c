#include "environment.h"

#include <cerrno>
#include <cstdlib>

namespace lumeck {

std::string getEnvVar(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

int setEnvVar(const std::string& name, const std::string& value) {
    // setenv() refuses an empty name and one with "=" (EINVAL); a name with
    // a zero byte would silently set a shorter one, so it is refused too.
    if (name.find('\0') != std::string::npos || value.find('\0') != std::string::npos) return EINVAL;
    return ::setenv(name.c_str(), value.c_str(), 1) == 0 ? 0 : errno;
}

}  // namespace lumeck
