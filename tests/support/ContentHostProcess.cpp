/*
 * Runs the content host as a child process for the lifetime of one object. The constructor starts
 * it with its output on a pipe and waits for the line that names its port, so the host is
 * listening or has failed by the time a test goes on. What clients asked for comes from the log
 * file the host writes, read anew on each call. The destructor kills the host, waits for its end
 * and then removes the log.
 */
#include "tests/support/ContentHostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace zorbel::testing {

namespace fs = std::filesystem;

namespace {

// The process id and a random number keep test programs running side by side, and several hosts in
// one program, from sharing a path. Only the name is made here, no folder or file.
fs::path UniqueTempFolder(const std::string& stem) {
    std::random_device device;
    return fs::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(device()));
}

// Reads the host's first line ("... http://127.0.0.1:PORT") within a few seconds.
int ReadPort(int fd) {
    std::string line;
    pollfd waiting{fd, POLLIN, 0};
    // Output may come in pieces, so reading goes on until a line break. Each wait lasts at most 10
    // seconds; a timeout, an error or the host's exit ends the loop with what has arrived.
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, 10000) > 0) {
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, size_t(got));
    }
    // The last colon is the one before the port, since the scheme has one too: a line ending in
    // ":8080" gives 8080. Without a colon the result is 0.
    const auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

}  // namespace

fs::path SampleContent() { return fs::path(ZORBEL_BINARY_DIR) / "sample_content"; }

ContentHostProcess::ContentHostProcess(const fs::path& root, std::vector<std::string> switches)
    : log_(UniqueTempFolder("zorbel-host-log")) {
    std::vector<std::string> arguments = {ZORBEL_BINARY_DIR "/tools/content-host/content-host", "--root", root.string(),
                                          "--log", log_.string()};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of arguments, which must not change or go away before
    // execv.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The host must not outlive a test program that dies without its destructor.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would never come; a changed
        // parent id reveals that case.
        if (getppid() != parent) _exit(1);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without running the test program's exit
        // handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    // While the parent held the writing end, a host that exits without a word would not show as
    // end of file, and ReadPort would sit out its timeout.
    close(out[1]);
    if (pid_ > 0) port_ = ReadPort(out[0]);
    close(out[0]);
}

ContentHostProcess::~ContentHostProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaps the child so no zombie stays behind, and makes sure the host has stopped writing
        // before its log is removed.
        waitpid(pid_, nullptr, 0);
    }
    // The error_code form keeps remove from throwing out of a destructor, and a log that was never
    // created is no error.
    std::error_code error;
    fs::remove(log_, error);
}

// The host logs "GET <path>\t<user agent>" per request.
std::vector<ContentHostProcess::Request> ContentHostProcess::Requests() const {
    std::ifstream in(log_);
    std::vector<Request> requests;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("GET ")) continue;
        const auto tab = line.find('\t');
        // For "GET /a.json\tagent" the tab is at 11, so substr(4, 7) gives "/a.json" and the rest
        // is "agent". Without a tab the count is huge and substr stops at the line's end, leaving
        // the agent empty.
        requests.push_back({line.substr(4, tab - 4), tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
    return requests;
}

// Keeps the log's order and repeated requests, so a test can count fetches of the same path.
std::vector<std::string> ContentHostProcess::RequestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : Requests()) paths.push_back(request.path);
    return paths;
}

}  // namespace zorbel::testing
