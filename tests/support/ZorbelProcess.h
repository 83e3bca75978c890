#pragma once
// Runs the real zorbel binary on a script, for end-to-end tests.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zorbel::testing {

struct ScriptOutcome {
    int exit_code = -1;
    std::string out;  // the screens zorbel printed
    std::string err;  // its diagnostics
    std::string log;  // its log file
};

// Writes `script` into `folder` and runs `zorbel --script` on it on the fast
// clock, with the data and cache folders "data" and "cache" inside `folder`,
// the state folder (the log's) "state" there too, and no standard input.
// `options` are further command-line words, passed as they are (a later
// "--clock real" wins). The locale variables are cleared, so
// the device language is English whatever the machine's; `environment`
// ("NAME=value") sets variables for the run.
ScriptOutcome RunZorbelScript(const std::filesystem::path& folder, const std::string& script,
                              const std::vector<std::string>& options = {},
                              const std::vector<std::string>& environment = {},
                              const std::vector<std::string>& launcher = {});

// Runs the script as RunZorbelScript does and kills zorbel with SIGKILL, with
// no chance to save anything, as soon as its printed screens hold `kill_at`
// (so after everything the game did before that print). The script should
// still be waiting then (an expect that never comes). exit_code is kKilled
// when the kill ended it.
inline constexpr int kKilled = 137;
ScriptOutcome RunZorbelScriptUntilKilled(const std::filesystem::path& folder, const std::string& script,
                                         const std::string& kill_at, const std::vector<std::string>& options = {});

// One game of several played at once, each in a folder of its own.
struct ScriptRun {
    std::filesystem::path folder;
    std::string script;
    std::vector<std::string> options;
    std::vector<std::string> environment;
    // Words put before the game's command, such as {"ip", "netns", "exec", "a"}
    // to run it in a network namespace.
    std::vector<std::string> launcher;
};

// Runs every game of `runs` at the same time, on the real clock (so two
// devices meet over the network at the pace of real ones), and gives their
// outcomes in order once the last has ended.
std::vector<ScriptOutcome> RunZorbelScriptsTogether(const std::vector<ScriptRun>& runs);

// zorbel at its keyboard, its standard input the output of `feeder` (for
// example {"yes", "screen"}), with the folders of RunZorbelScript in `folder`
// and its screens going to "out.txt" there. Both processes are killed when the
// test lets go of it before the game has ended.
class ZorbelAtKeyboard {
public:
    ZorbelAtKeyboard(const std::filesystem::path& folder, const std::vector<std::string>& feeder,
                     const std::vector<std::string>& options = {});
    ~ZorbelAtKeyboard();
    ZorbelAtKeyboard(const ZorbelAtKeyboard&) = delete;
    ZorbelAtKeyboard& operator=(const ZorbelAtKeyboard&) = delete;

    bool running() const { return game_ > 0; }
    // What it has printed so far.
    std::string Out() const;
    // Waits (real time, at most `limit`) for the text to be printed.
    bool WaitForOut(const std::string& text, std::chrono::milliseconds limit) const;
    // The game's resident memory in bytes, from the system's count.
    std::optional<size_t> ResidentBytes() const;
    void Signal(int signal) const;
    // The exit code once the game ends within `limit`; none while it runs on.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

private:
    std::filesystem::path folder_;
    pid_t feeder_ = -1;
    pid_t game_ = -1;
};

}  // namespace zorbel::testing
