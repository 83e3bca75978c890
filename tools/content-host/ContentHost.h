#pragma once
// A static file host for a content tree, on 127.0.0.1 only. Besides serving
// files with the media types the game expects, it can make chosen paths
// misbehave, so that tests see every way a download can fail. It also stands
// in for the geolocation service of the age gate, at "/json/".
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace zorbel::tools {

// What the host does instead of serving a path normally.
struct Fault {
    enum class Kind {
        status,     // answer with `status` and a short text body
        type,       // serve the file with `content_type` instead of its own
        no_type,    // serve the file without a media type
        stall,      // never answer, until the host stops
        slow_body,  // send the headers, then hold the body back until the host stops
        cut_body,   // send the headers and half the body, then drop the connection
        empty,      // 200 with the right media type and an empty body
        endless,    // the file's media type, then a body without end (chunked) until the client goes
    };
    Kind kind = Kind::status;
    int status = 500;
    std::string content_type;
};

class ContentHost {
public:
    explicit ContentHost(std::filesystem::path root);
    ~ContentHost();

    // Faults are keyed by the decoded request path, e.g. "/cat/x dog/cat x dog (mini_2).webp".
    void AddFault(std::string path, Fault fault);
    // The body of the geolocation lookup's reply ("/json/?fields=...&key=..."),
    // answered as JSON to a request that carries a key.
    void SetLocationReply(std::string body) { location_reply_ = std::move(body); }
    // Appends "GET <decoded path>\t<user agent>" per request, written before the answer goes out.
    bool OpenLog(const std::filesystem::path& file);

    // Binds 127.0.0.1:port (0 lets the system choose); returns the port or nothing.
    std::optional<int> Bind(int port);
    // Serves until Stop() is called from another thread.
    void Serve();
    void Stop();

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    void Hold() const;
    void LogRequest(const httplib::Request& request);

    std::filesystem::path root_;
    std::map<std::string, Fault> faults_;
    std::string location_reply_ = R"({"status":"success","countryCode":"US","region":"CA"})";
    std::unique_ptr<httplib::Server> server_;
    std::mutex log_mutex_;
    std::ofstream log_;
    std::atomic<bool> stopping_{false};
};

// The media type the host sends for a file name, by its extension.
std::string ContentTypeFor(const std::filesystem::path& file);

}  // namespace zorbel::tools
