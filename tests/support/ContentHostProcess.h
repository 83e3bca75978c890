#pragma once
// Runs tools/content-host as a child process on a system-chosen loopback port.
#include <filesystem>
#include <string>
#include <vector>

namespace zorbel::testing {

// The sample tree that the build makes with tools/make-content.
std::filesystem::path SampleContent();

class ContentHostProcess {
public:
    // `switches` are content-host's fault switches, e.g. {"--status", "/a.txt=404"}.
    explicit ContentHostProcess(const std::filesystem::path& root, std::vector<std::string> switches = {});
    ~ContentHostProcess();
    ContentHostProcess(const ContentHostProcess&) = delete;
    ContentHostProcess& operator=(const ContentHostProcess&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    struct Request {
        std::string path;  // decoded
        std::string user_agent;
    };
    // Every request the host has taken so far, in arrival order.
    std::vector<Request> Requests() const;
    std::vector<std::string> RequestedPaths() const;

private:
    int pid_ = -1;
    int port_ = 0;
    std::filesystem::path log_;
};

}  // namespace zorbel::testing
