/*
 * Runs the game as a child process and gathers what it leaves behind. A script run builds one
 * shell command, reads standard output through a pipe, and after the end takes stderr and the log
 * from the folder. ZorbelAtKeyboard instead joins a feeder process to the game's standard input
 * and polls the output file. File names within a folder are fixed, so games running at the same
 * time need a folder each.
 */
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
#include <thread>

extern char** environ;

namespace zorbel::testing {

namespace {

// One shell word, whatever the text holds.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    // A single quote can't stand inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::stringstream text;
    // A file that can't be opened reads as empty text, so a poll may come before the file exists.
    if (std::ifstream in(file); in) text << in.rdbuf();
    return text.str();
}

// The game's command line, without the script.
std::vector<std::string> GameArguments(const std::filesystem::path& folder) {
    return {ZORBEL_BINARY_DIR "/app/zorbel", "--data", (folder / "data").string(), "--cache",
            (folder / "cache").string(),
            // No test reaches a geolocation service outside the machine; a test that
            // wants the lookup points it at the content host (a later --set wins).
            "--set", "geolocation_service="};
}

// The shell command that runs the script as RunZorbelScript describes, on
// the clock named ("fast" or "real").
std::string ScriptCommand(const std::filesystem::path& folder, const std::string& script, const char* clock,
                          const std::vector<std::string>& options, const std::vector<std::string>& environment,
                          const std::vector<std::string>& launcher) {
    const auto script_file = folder / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the command can start.
    std::ofstream(script_file) << script;

    std::string command;
    // The launcher comes before env, so it wraps the whole command and receives env and the game
    // as its arguments.
    for (const std::string& word : launcher) command += Quoted(word) + " ";
    command += "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG XDG_STATE_HOME=" +
                          Quoted((folder / "state").string());
    // env applies the -u removals first and these assignments after them, so a test can still set
    // a LANG of its own.
    for (const std::string& variable : environment) command += " " + Quoted(variable);
    for (const std::string& word : GameArguments(folder)) command += " " + Quoted(word);
    command += " --script " + Quoted(script_file.string()) + " --clock " + clock;
    // The options follow the defaults of GameArguments, which is what lets a later --set win.
    for (const std::string& option : options) command += " " + Quoted(option);
    // Standard output stays free for the caller's pipe. The empty standard input keeps the game
    // from reading the test's own.
    command += " 2>" + Quoted((folder / "stderr.txt").string()) + " </dev/null";
    return command;
}

void ReadDiagnostics(const std::filesystem::path& folder, ScriptOutcome& run) {
    run.err = ReadFile(folder / "stderr.txt");
    run.log = ReadFile(folder / "state" / "zorbel" / "zorbel.log");
}

}  // namespace

namespace {

ScriptOutcome RunScript(const std::filesystem::path& folder, const std::string& script, const char* clock,
                        const std::vector<std::string>& options, const std::vector<std::string>& environment,
                        const std::vector<std::string>& launcher) {
    ScriptOutcome run;
    FILE* pipe = popen(ScriptCommand(folder, script, clock, options, environment, launcher).c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    // Reads to the end before pclose waits, because a child blocked on a full pipe would never
    // exit.
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ReadDiagnostics(folder, run);
    return run;
}

}  // namespace

ScriptOutcome RunZorbelScript(const std::filesystem::path& folder, const std::string& script,
                              const std::vector<std::string>& options, const std::vector<std::string>& environment,
                              const std::vector<std::string>& launcher) {
    return RunScript(folder, script, "fast", options, environment, launcher);
}

ScriptOutcome RunZorbelScriptUntilKilled(const std::filesystem::path& folder, const std::string& script,
                                         const std::string& kill_at, const std::vector<std::string>& options) {
    ScriptOutcome run;
    int out[2];
    // Both ends close by themselves on exec. Only the copy that adddup2 puts on the child's
    // standard output stays open there.
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    // exec all the way down: the shell becomes env, env becomes zorbel, one process to kill.
    const std::string command = "exec " + ScriptCommand(folder, script, "fast", options, {}, {});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    // Once the child is started, the parent has to give up its write end, or the read loop below
    // would never see the end of the output.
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
        // Searches all output so far, not just the new piece, since the text may arrive split over
        // two reads.
        if (!killed && run.out.find(kill_at) != std::string::npos) {
            ::kill(pid, SIGKILL);
            // Reading goes on after the kill to collect what was still in the pipe; the flag keeps
            // a second signal from being sent.
            killed = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the text never appeared, the game ran to its own end and its ordinary exit code is
    // reported.
    run.exit_code = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? kKilled
                    : WIFEXITED(status)                                 ? WEXITSTATUS(status)
                                                                        : -1;
    ReadDiagnostics(folder, run);
    return run;
}

std::vector<ScriptOutcome> RunZorbelScriptsTogether(const std::vector<ScriptRun>& runs) {
    // Every run gets a thread at once; deferred tasks would run one after another and two games
    // could never meet. The results are collected in the order of `runs`, whichever game ends
    // first. Each task refers to an element of `runs`, which lasts because get waits for all of
    // them here.
    std::vector<std::future<ScriptOutcome>> running;
    for (const ScriptRun& run : runs) {
        running.push_back(std::async(std::launch::async, [&run] {
            return RunScript(run.folder, run.script, "real", run.options, run.environment, run.launcher);
        }));
    }
    std::vector<ScriptOutcome> outcomes;
    for (auto& outcome : running) outcomes.push_back(outcome.get());
    return outcomes;
}

namespace {

// Starts `words` with its standard input and output on the given descriptors
// (-1: leave it). The child's environment is the test's without the locale
// variables (so the device language is English), with `environment` added.
pid_t Spawn(const std::vector<std::string>& words, int in, int out, const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    // These pointers lead into `words`, which stays alive through the spawn call; the child gets
    // its own copy.
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // The additions come first, as getenv takes the first entry when a name occurs twice.
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view text(*variable);
        const std::string_view name = text.substr(0, text.find('='));
        if (name != "LANGUAGE" && name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANG") variables.emplace_back(text);
    }
    // Pointers are taken only when the list is complete, since a growing vector moves its strings.
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // Searches PATH, so a feeder may be named without its folder. A failed start is returned as
    // -1, which the destructor and Signal pass over.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

ZorbelAtKeyboard::ZorbelAtKeyboard(const std::filesystem::path& folder, const std::vector<std::string>& feeder,
                                   const std::vector<std::string>& options)
    : folder_(folder) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return;
    // If the file can't be opened, `out` is -1 and Spawn leaves the game's output where the test's
    // goes.
    const int out = open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    feeder_ = Spawn(feeder, -1, pipe_ends[1], {});
    std::vector<std::string> words = GameArguments(folder);
    words.insert(words.end(), options.begin(), options.end());
    game_ = Spawn(words, pipe_ends[0], out, {"XDG_STATE_HOME=" + (folder / "state").string()});
    // The test must keep neither end: the game sees the end of its input only when the last write
    // end is closed, which is then the feeder's.
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    if (out >= 0) close(out);
}

ZorbelAtKeyboard::~ZorbelAtKeyboard() {
    for (pid_t pid : {game_, feeder_}) {
        // An id of 0 or less names no child here: the start failed, or WaitForExit has already
        // collected the game. Passing -1 to kill would signal every process the user may reach.
        if (pid <= 0) continue;
        kill(pid, SIGKILL);
        // Collects the killed child so that no zombie remains for the rest of the test run.
        waitpid(pid, nullptr, 0);
    }
}

std::string ZorbelAtKeyboard::Out() const { return ReadFile(folder_ / "out.txt"); }

bool ZorbelAtKeyboard::WaitForOut(const std::string& text, std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Reads the whole file again each time, so text printed before the call counts too.
    while (Out().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::optional<size_t> ZorbelAtKeyboard::ResidentBytes() const {
    std::ifstream status("/proc/" + std::to_string(game_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives the size in kB, hence the factor 1024.
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
    }
    return std::nullopt;
}

void ZorbelAtKeyboard::Signal(int signal) const {
    if (game_ > 0) kill(game_, signal);
}

std::optional<int> ZorbelAtKeyboard::WaitForExit(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(game_, &status, WNOHANG) == game_) {
            game_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // Checked after waitpid, so even a limit of zero looks once, and an exit during the last
        // sleep is still noticed.
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace zorbel::testing
