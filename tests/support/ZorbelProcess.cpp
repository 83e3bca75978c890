#include "tests/support/ZorbelProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <future>
#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace zorbel::testing {

namespace {

// One shell word, whatever the text holds.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The shell command that runs the script as RunZorbelScript describes.
std::string ScriptCommand(const std::filesystem::path& folder, const std::string& script,
                          const std::vector<std::string>& options, const std::vector<std::string>& environment,
                          const std::vector<std::string>& launcher) {
    const auto script_file = folder / "script.txt";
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
    command += " 2>" + Quoted((folder / "stderr.txt").string()) + " </dev/null";
    return command;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::stringstream text;
    if (std::ifstream in(file); in) text << in.rdbuf();
    return text.str();
}

void ReadDiagnostics(const std::filesystem::path& folder, ScriptOutcome& run) {
    run.err = ReadFile(folder / "stderr.txt");
    run.log = ReadFile(folder / "state" / "zorbel" / "zorbel.log");
}

}  // namespace

ScriptOutcome RunZorbelScript(const std::filesystem::path& folder, const std::string& script,
                              const std::vector<std::string>& options, const std::vector<std::string>& environment,
                              const std::vector<std::string>& launcher) {
    ScriptOutcome run;
    FILE* pipe = popen(ScriptCommand(folder, script, options, environment, launcher).c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ReadDiagnostics(folder, run);
    return run;
}

ScriptOutcome RunZorbelScriptUntilKilled(const std::filesystem::path& folder, const std::string& script,
                                         const std::string& kill_at, const std::vector<std::string>& options) {
    ScriptOutcome run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    // exec all the way down: the shell becomes env, env becomes zorbel, one process to kill.
    const std::string command = "exec " + ScriptCommand(folder, script, options, {}, {});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    std::array<char, 4096> buffer;
    bool killed = false;
    for (ssize_t n; (n = ::read(out[0], buffer.data(), buffer.size())) > 0;) {
        run.out.append(buffer.data(), static_cast<size_t>(n));
        if (!killed && run.out.find(kill_at) != std::string::npos) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_code = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? kKilled
                    : WIFEXITED(status)                                 ? WEXITSTATUS(status)
                                                                        : -1;
    ReadDiagnostics(folder, run);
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
