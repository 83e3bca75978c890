// content-host: serves a content tree (as tools/make-content writes it) on
// 127.0.0.1. Prints "content-host: serving on http://127.0.0.1:PORT" once it
// listens, then serves until SIGTERM or SIGINT.
//
//   content-host --root DIR [--port N] [--log FILE] [fault switches]
//
// Fault switches take the decoded request path, e.g. "/cat/x dog/cat x dog (mini_2).webp":
//   --status PATH=CODE   answer with that status code
//   --type PATH=TYPE     serve with that Content-Type
//   --no-type PATH       serve without a media type
//   --stall PATH         never answer
//   --slow-body PATH     send the headers, then hold the body back
//   --cut-body PATH      send half the body, then drop the connection
//   --empty PATH         answer 200 with an empty body
//   --endless PATH       send the file over and over, without end
// The geolocation lookup at "/json/" answers {"status":"success","countryCode":"US","region":"CA"}
// unless --location-reply TEXT gives another body.
#include "ContentHost.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using zorbel::tools::ContentHost;
using zorbel::tools::Fault;

int Usage(const char* message) {
    std::cerr << "content-host: " << message << "\n"
              << "usage: content-host --root DIR [--port N] [--log FILE] [--status PATH=CODE] [--type PATH=TYPE]\n"
              << "       [--no-type PATH] [--stall PATH] [--slow-body PATH] [--cut-body PATH] [--empty PATH]\n"
              << "       [--endless PATH] [--location-reply TEXT]\n";
    return 2;
}

// "PATH=VALUE", split at the last '=' (paths of the content tree hold none, values neither).
bool SplitAssignment(std::string_view text, std::string& path, std::string& value) {
    const auto at = text.rfind('=');
    if (at == std::string_view::npos || at == 0) return false;
    path = std::string(text.substr(0, at));
    value = std::string(text.substr(at + 1));
    return true;
}

std::optional<int> ParseNumber(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    std::string log;
    int port = 0;
    std::vector<std::pair<std::string, Fault>> faults;
    std::optional<std::string> location_reply;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) return Usage("every option takes a value");
        const std::string value = argv[++i];
        std::string path, detail;
        if (option == "--root") {
            root = value;
        } else if (option == "--log") {
            log = value;
        } else if (option == "--port") {
            const auto number = ParseNumber(value);
            if (!number || *number > 65535) return Usage("--port needs a number from 0 to 65535");
            port = *number;
        } else if (option == "--status") {
            const auto code = SplitAssignment(value, path, detail) ? ParseNumber(detail) : std::nullopt;
            if (!code || *code < 100 || *code > 599) return Usage("--status needs PATH=CODE");
            faults.push_back({path, Fault{Fault::Kind::status, *code, {}}});
        } else if (option == "--type") {
            if (!SplitAssignment(value, path, detail)) return Usage("--type needs PATH=TYPE");
            faults.push_back({path, Fault{Fault::Kind::type, 200, detail}});
        } else if (option == "--no-type") {
            faults.push_back({value, Fault{Fault::Kind::no_type}});
        } else if (option == "--stall") {
            faults.push_back({value, Fault{Fault::Kind::stall}});
        } else if (option == "--slow-body") {
            faults.push_back({value, Fault{Fault::Kind::slow_body}});
        } else if (option == "--cut-body") {
            faults.push_back({value, Fault{Fault::Kind::cut_body}});
        } else if (option == "--empty") {
            faults.push_back({value, Fault{Fault::Kind::empty}});
        } else if (option == "--location-reply") {
            location_reply = value;
        } else if (option == "--endless") {
            faults.push_back({value, Fault{Fault::Kind::endless}});
        } else {
            return Usage("unknown option");
        }
    }
    if (root.empty()) return Usage("--root is required");

    // Signals are taken by this thread alone, so the server's threads never see them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    ContentHost host(root);
    for (auto& [path, fault] : faults) host.AddFault(path, fault);
    if (location_reply) host.SetLocationReply(*location_reply);
    if (!log.empty() && !host.OpenLog(log)) return Usage("cannot open the log file");
    const auto bound = host.Bind(port);
    if (!bound) {
        std::cerr << "content-host: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::thread server([&] { host.Serve(); });
    std::cout << "content-host: serving on http://127.0.0.1:" << *bound << std::endl;

    int signal = 0;
    sigwait(&stop_signals, &signal);
    host.Stop();
    server.join();
    return 0;
}
