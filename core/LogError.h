#pragma once
// The game's one sink for developer diagnostics, for code in every folder
// that needs nothing else of the hub: the line goes to the hub's error log
// (core/ErrorLog.h), or to the engine log while no hub is bound. Main thread.
#include <string>

namespace zorbel {

void LogError(std::string line);

}  // namespace zorbel
