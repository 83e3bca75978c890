#pragma once
// Runs the real zorbel binary on a script, for end-to-end tests.
#include <filesystem>
#include <string>
#include <vector>

namespace zorbel::testing {

struct ScriptOutcome {
    int exit_code = -1;
    std::string out;  // the screens zorbel printed
    std::string err;  // its diagnostics
    std::string log;  // its log file
};

// Writes `script` into `folder` and runs `zorbel --script` on it, with the data
// and cache folders "data" and "cache" inside `folder`, the state folder (the
// log's) "state" there too, and no standard input. `options` are further
// command-line words, passed as they are. The locale variables are cleared, so
// the device language is English whatever the machine's; `environment`
// ("NAME=value") sets variables for the run.
ScriptOutcome RunZorbelScript(const std::filesystem::path& folder, const std::string& script,
                              const std::vector<std::string>& options = {},
                              const std::vector<std::string>& environment = {});

}  // namespace zorbel::testing
