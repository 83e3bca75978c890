#include "ContentHost.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace zorbel::tools {

namespace {

// A held request gives up after this long, so that a host nobody stops does
// not keep its threads forever.
constexpr auto kLongestHold = std::chrono::minutes(5);

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Maps a decoded request path onto a regular file inside the root; anything
// that would climb out of it ("..") or is not a plain file is not found.
std::optional<std::filesystem::path> FileFor(const std::filesystem::path& root, const std::string& path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    const std::filesystem::path relative(path.substr(1));
    for (const auto& part : relative)
        if (part == ".." || part == ".") return std::nullopt;
    auto file = root / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

}  // namespace

std::string ContentTypeFor(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    if (extension == ".webp") return "image/webp";
    if (extension == ".mp4") return "video/mp4";
    // A charset parameter, as real static hosts send it: the game must look past it.
    if (extension == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

ContentHost::ContentHost(std::filesystem::path root)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    });
}

ContentHost::~ContentHost() { Stop(); }

void ContentHost::AddFault(std::string path, Fault fault) { faults_[std::move(path)] = std::move(fault); }

bool ContentHost::OpenLog(const std::filesystem::path& file) {
    log_.open(file, std::ios::app);
    return bool(log_);
}

std::optional<int> ContentHost::Bind(int port) {
    const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                                : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return std::nullopt;
    return bound;
}

void ContentHost::Serve() { server_->listen_after_bind(); }

void ContentHost::Stop() {
    stopping_ = true;
    server_->stop();
}

void ContentHost::LogRequest(const httplib::Request& request) {
    std::lock_guard lock(log_mutex_);
    if (log_) log_ << "GET " << request.path << '\t' << request.get_header_value("User-Agent") << std::endl;
}

void ContentHost::Hold() const {
    const auto until = std::chrono::steady_clock::now() + kLongestHold;
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void ContentHost::Handle(const httplib::Request& request, httplib::Response& response) {
    LogRequest(request);
    const auto fault = faults_.find(request.path);
    if (fault != faults_.end() && fault->second.kind == Fault::Kind::status) {
        response.status = fault->second.status;
        response.set_content("failure on request\n", "text/plain");
        return;
    }
    if (fault != faults_.end() && fault->second.kind == Fault::Kind::stall) {
        Hold();
        response.status = 503;
        return;
    }
    if (request.path == "/json/") {
        // A keyed lookup as the age gate sends it; without a key the service refuses.
        if (request.get_param_value("key").empty()) {
            response.set_content(R"({"status":"fail","message":"invalid key"})", "application/json");
        } else {
            response.set_content(location_reply_, "application/json");
        }
        return;
    }
    const auto file = FileFor(root_, request.path);
    const auto body = file ? ReadFile(*file) : std::nullopt;
    if (!body) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
        return;
    }
    const auto type = file ? ContentTypeFor(*file) : std::string();
    if (fault == faults_.end()) {
        response.set_content(*body, type);
        return;
    }
    auto shared = std::make_shared<std::string>(*body);
    switch (fault->second.kind) {
    case Fault::Kind::type:
        response.set_content(*body, fault->second.content_type);
        break;
    case Fault::Kind::no_type:
        // The server library always writes a Content-Type line; an empty value
        // is no media type at all, and clients report it as missing.
        response.set_content_provider(shared->size(), "", [shared](size_t offset, size_t length, httplib::DataSink& sink) {
            sink.write(shared->data() + offset, length);
            return true;
        });
        break;
    case Fault::Kind::slow_body:
        response.set_content_provider(shared->size(), type, [this](size_t, size_t, httplib::DataSink&) {
            Hold();
            return false;
        });
        break;
    case Fault::Kind::cut_body:
        response.set_content_provider(shared->size(), type, [shared](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // the second half never comes
            sink.write(shared->data(), shared->size() / 2);
            return true;
        });
        break;
    case Fault::Kind::empty:
        response.set_content("", type);
        break;
    case Fault::Kind::endless:
        // The file over and over, as a careless host might stream a log; the
        // provider ends when the client hangs up or the host stops.
        if (shared->empty()) shared->push_back('\n');
        while (shared->size() < 65536) shared->append(*shared);
        response.set_chunked_content_provider(type, [this, shared](size_t, httplib::DataSink& sink) {
            return !stopping_ && sink.write(shared->data(), shared->size());
        });
        break;
    case Fault::Kind::status:
    case Fault::Kind::stall:
        break;
    }
}

}  // namespace zorbel::tools
