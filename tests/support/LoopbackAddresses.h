#pragma once
// Loopback addresses of this test process's own: 127.X.Y.2, .3, ..., with X.Y
// from the process id, so that test programs running side by side (each game
// bound to an address of its own, on the game's real ports) never share one.
#include <unistd.h>

#include <string>

namespace zorbel::testing {

// "127.X.Y." for this process.
inline std::string LoopbackPrefix() {
    const int pid = static_cast<int>(getpid());
    return "127." + std::to_string(20 + pid % 200) + "." + std::to_string(1 + (pid / 200) % 250) + ".";
}

inline std::string LoopbackAddress(int host) { return LoopbackPrefix() + std::to_string(host); }

}  // namespace zorbel::testing
