#pragma once
// HTTP GET on libcurl's multi interface, driven by whoever owns the client
// calling Poll() once per frame. Nothing runs on another thread and no callback
// touches game state: the caller reads each request's state after a poll. A
// client made on a World's thread counts its running requests in the World's
// Exchanges.
//
// A request has two stages, as a download routine sees them: the response
// (status line and headers) and the body. Each stage is running, completed,
// faulted or canceled, so a caller can put its own time limit on each.
#include "engine/core/Exchanges.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpTaskState { running, completed, faulted, canceled };

class HttpRequest {
public:
    HttpRequest(std::string url, size_t max_body_bytes) : url_(std::move(url)), max_body_bytes_(max_body_bytes) {}

    const std::string& url() const { return url_; }

    // The status line and headers. Completed once the last header of the final
    // response (not a 1xx) is in; faulted or canceled if the transfer ended first.
    HttpTaskState response_state() const { return response_state_; }
    // The body. Completed when the transfer ends cleanly after the response.
    HttpTaskState body_state() const { return body_state_; }

    int status() const { return status_; }
    // Empty when the server sent none (HTTP/2 and later have no reason phrase).
    const std::string& reason_phrase() const { return reason_phrase_; }
    // The Content-Type's media type without its parameters; nothing when the
    // header is missing or empty. Case is kept: comparing it is the caller's business.
    const std::optional<std::string>& media_type() const { return media_type_; }
    const std::vector<uint8_t>& body() const { return body_; }
    // What went wrong, for a faulted or canceled stage.
    const std::string& error() const { return error_; }

    // What the request makes of the server's bytes as libcurl hands them
    // over: each header line of each response (CRLF included), then the body
    // in pieces. Public so that the reading can be fed any bytes without a
    // server. TakeBodyPiece is false, and keeps nothing, once the body would
    // pass the request's bound.
    void ReadHeaderLine(std::string_view line);
    bool TakeBodyPiece(std::string_view piece);

private:
    friend class HttpClient;
    struct Transfer;

    std::string url_;
    HttpTaskState response_state_ = HttpTaskState::running;
    HttpTaskState body_state_ = HttpTaskState::running;
    int status_ = 0;
    std::string reason_phrase_;
    std::optional<std::string> media_type_;
    std::vector<uint8_t> body_;
    std::string error_;
    size_t max_body_bytes_ = 0;
    bool body_too_large_ = false;
    Transfer* transfer_ = nullptr;  // owned by the client while the request runs
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // cancels every request still running
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void set_user_agent(std::string user_agent) { user_agent_ = std::move(user_agent); }
    const std::string& user_agent() const { return user_agent_; }
    // Wall-clock bound of one whole request; a request that runs out is canceled.
    void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    // How long Poll may wait for network activity. The game polls without
    // waiting; tests on a simulated clock let each frame absorb loopback latency.
    // On the fast clock Poll also waits, up to the end of the frame's real
    // time (Exchanges::waitUntil), for its transfers to end.
    void set_poll_wait(std::chrono::milliseconds wait) { poll_wait_ = wait; }

    // The largest body a request takes unless its Get names another bound.
    void set_max_body_bytes(size_t bytes) { max_body_bytes_ = bytes; }
    size_t max_body_bytes() const { return max_body_bytes_; }

    // Starts a GET of an already encoded URL (see PercentEncodePath). Only
    // http and https are allowed, and TLS peer and host verification stay on.
    // A body larger than max_body_bytes (announced or as it arrives) aborts the
    // transfer: the body stage faults, whatever the host goes on sending.
    std::shared_ptr<HttpRequest> Get(const std::string& url);
    std::shared_ptr<HttpRequest> Get(const std::string& url, size_t max_body_bytes);
    // Stops a running request: its unfinished stages become canceled.
    void Cancel(HttpRequest& request);
    // Moves every running transfer on and updates the requests' states.
    void Poll();

    size_t running_count() const { return transfers_.size(); }

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* request);
    static size_t OnBody(char* data, size_t size, size_t count, void* request);
    void Perform();
    void Finish(HttpRequest::Transfer& transfer, int curl_code);
    void Remove(HttpRequest::Transfer& transfer);

    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::string user_agent_;
    std::chrono::milliseconds timeout_{10000};
    std::chrono::milliseconds poll_wait_{0};
    size_t max_body_bytes_ = size_t{64} << 20;
    std::vector<std::unique_ptr<HttpRequest::Transfer>> transfers_;
    std::shared_ptr<Exchanges> exchanges_;  // none off a World's thread
};

// Percent-encodes a URL path: every byte that may not stand in a path segment
// (blanks, '%', '?', '#', non-ASCII ...) becomes %XX; '/' and the characters a
// segment allows, parentheses among them, stay as they are.
std::string PercentEncodePath(std::string_view path);

// The media type of a Content-Type value: the text before any ';', without
// surrounding blanks.
std::string MediaTypeOf(std::string_view content_type);

}  // namespace engine
