/*
 * Asks uname for the operating system's name, release and machine and joins them with blanks; a
 * failed call becomes an Error with errno's text.
 */
#include "engine/net/HttpSystemInfo.h"

#include <sys/utsname.h>

#include <cerrno>
#include <cstring>

namespace engine {

Result<HttpSystemInfo> ReadHttpSystemInfo() {
    utsname system{};
    if (uname(&system) != 0) return Error{std::string("cannot read the system's name: ") + std::strerror(errno)};
    return HttpSystemInfo{kEngineName, kEngineVersion,
                          std::string(system.sysname) + " " + system.release + " " + system.machine};
}

}  // namespace engine
