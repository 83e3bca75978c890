#pragma once
// What a client tells a server about where it runs: the engine's name and
// version and the operating system's description, as the user agent carries them.
#include "engine/core/Result.h"

#include <string>

namespace engine {

inline constexpr const char* kEngineName = "ZorbelEngine";
inline constexpr const char* kEngineVersion = "1.0";

struct HttpSystemInfo {
    std::string engine_name;
    std::string engine_version;
    std::string os_description;  // e.g. "Linux 6.1.0-13-amd64 x86_64"
};

// Fails when the system does not say what it is.
Result<HttpSystemInfo> ReadHttpSystemInfo();

}  // namespace engine
