#pragma once
// Writes the player's preferences to disk at once, for what must outlive a
// crash, a kill or a closed terminal right after it was set or earned. A
// failure goes to the error log, naming what was being kept ("the settings",
// "the login streak"). Main thread.
#include <string_view>

namespace zorbel {

void SavePrefs(std::string_view what);

}  // namespace zorbel
