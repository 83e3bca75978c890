#include "tests/support/ZorbelProcess.h"

#include <sys/wait.h>

#include <array>
#include <future>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace zorbel::testing {

namespace {

// One shell word, whatever the text holds.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ScriptOutcome RunZorbelScript(const std::filesystem::path& folder, const std::string& script,
                              const std::vector<std::string>& options, const std::vector<std::string>& environment,
                              const std::vector<std::string>& launcher) {
    const auto script_file = folder / "script.txt";
    const auto err_file = folder / "stderr.txt";
    std::ofstream(script_file) << script;

    std::string command;
    for (const std::string& word : launcher) command += Quoted(word) + " ";
    command += "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG XDG_STATE_HOME=" +
                          Quoted((folder / "state").string());
    for (const std::string& variable : environment) command += " " + Quoted(variable);
    command += " " + Quoted(ZORBEL_BINARY_DIR "/app/zorbel") + " --script " + Quoted(script_file.string()) +
                          " --data " + Quoted((folder / "data").string()) + " --cache " +
                          Quoted((folder / "cache").string());
    // No test reaches a geolocation service outside the machine; a test that
    // wants the lookup points it at the content host (a later --set wins).
    command += " --set geolocation_service=";
    for (const std::string& option : options) command += " " + Quoted(option);
    command += " 2>" + Quoted(err_file.string()) + " </dev/null";

    ScriptOutcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto read = [](const std::filesystem::path& file) {
        std::stringstream text;
        if (std::ifstream in(file); in) text << in.rdbuf();
        return text.str();
    };
    run.err = read(err_file);
    run.log = read(folder / "state" / "zorbel" / "zorbel.log");
    return run;
}

std::vector<ScriptOutcome> RunZorbelScriptsTogether(const std::vector<ScriptRun>& runs) {
    std::vector<std::future<ScriptOutcome>> running;
    for (const ScriptRun& run : runs) {
        running.push_back(std::async(std::launch::async, [&run] {
            return RunZorbelScript(run.folder, run.script, run.options, run.environment, run.launcher);
        }));
    }
    std::vector<ScriptOutcome> outcomes;
    for (auto& outcome : running) outcomes.push_back(outcome.get());
    return outcomes;
}

}  // namespace zorbel::testing
