/*
 * Runs HTTP GETs over one libcurl multi handle. Get sets up a Transfer that owns the curl handle
 * and a share of the request; the data then moves when Poll drives libcurl, whose callbacks fill
 * in the request. A transfer ends through Finish or Cancel, and both go through Remove, which
 * frees the handle. The request has two states, as the response can be complete once its headers
 * are in, while the body is still running. Begin and End on exchanges_ must stay paired, one of
 * each per transfer.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/World.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <mutex>

namespace engine {

// The share of the request keeps it alive for the raw pointers libcurl holds, even when the caller
// drops its own. libcurl also writes into error_buffer, so a Transfer must not move while its
// handle lives.
struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    char error_buffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// libcurl's global setup has to come before its other calls; call_once runs it once even when
// clients are made on several threads.
void EnsureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Header names have no fixed case: "Content-Type:" and "content-type:" must both match. Only ASCII
// letters are folded, whatever the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i])) return false;
    return true;
}

// "HTTP/1.1 404 Not Found" gives 404 and "Not Found"; "HTTP/2 200" gives 200 and "".
// A code that is not three digits is no status: 0.
void ReadStatusLine(std::string_view line, int& status, std::string& reason) {
    status = 0;
    reason.clear();
    const auto code_start = line.find(' ');
    if (code_start == std::string_view::npos) return;
    const auto rest = line.substr(code_start + 1);
    const auto code_end = rest.find(' ');
    // Without a second space code_end is npos, and the code is then the whole rest of the line.
    const std::string_view code = rest.substr(0, code_end);
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    if (code_end != std::string_view::npos) reason = std::string(TrimBlanks(rest.substr(code_end + 1)));
}

bool IsPathCharacter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@/").find(char(c)) != std::string_view::npos;
}

}  // namespace

// A space becomes %20 and "/" stays, so a whole path can be passed. "%" is encoded too: a path
// that is already encoded would change again, %20 to %2520.
std::string PercentEncodePath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    // Unsigned, as a byte from 0x80 up could otherwise be negative and index outside `hex`.
    for (unsigned char c : path) {
        if (IsPathCharacter(c)) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

// "text/html; charset=utf-8" gives "text/html"; without a semicolon the whole value is taken. The
// case is kept.
std::string MediaTypeOf(std::string_view content_type) {
    return std::string(TrimBlanks(content_type.substr(0, content_type.find(';'))));
}

HttpClient::HttpClient() {
    // Stays null on a thread without a World, hence the tests before each use.
    if (World* world = World::TryCurrent()) exchanges_ = world->sharedExchanges();
    EnsureCurlGlobalInit();
    multi_ = curl_multi_init();
}

// The transfers go first, because their handles must leave the multi handle before it is cleaned
// up. Each Cancel removes its own entry, which ends the loop.
HttpClient::~HttpClient() {
    while (!transfers_.empty()) Cancel(*transfers_.back()->request);
    curl_multi_cleanup(Multi(multi_));
}

// libcurl hands over one header line at a time, CRLF included, for every
// response it reads: an informational 1xx comes before the final one.
void HttpRequest::ReadHeaderLine(std::string_view line) {
    if (line.starts_with("HTTP/")) {
        // Each response starts afresh, so a type named by an informational response does not stay
        // on the final one.
        media_type_.reset();
        ReadStatusLine(TrimBlanks(line), status_, reason_phrase_);
    } else if (TrimBlanks(line).empty()) {
        // The blank line ends the headers. After a 1xx status the state stays running, as the
        // final response is still to come.
        if (status_ >= 200 && response_state_ == HttpTaskState::running) response_state_ = HttpTaskState::completed;
    } else if (StartsWithNoCase(line, "content-type:")) {
        // An empty value names no media type; it counts as no header at all.
        auto type = MediaTypeOf(line.substr(13));
        if (type.empty()) media_type_.reset();
        else media_type_ = std::move(type);
    }
}

bool HttpRequest::TakeBodyPiece(std::string_view piece) {
    // Body bytes mean the headers are over, even if the status line could not be read and the
    // blank line completed nothing.
    if (response_state_ == HttpTaskState::running) response_state_ = HttpTaskState::completed;
    // Pieces are added only when they fit, so the subtraction cannot wrap. With 8 of 10 bytes
    // held, a piece of 3 is refused whole.
    if (body_too_large_ || piece.size() > max_body_bytes_ - body_.size()) {
        body_too_large_ = true;
        return false;
    }
    body_.insert(body_.end(), piece.begin(), piece.end());
    return true;
}

size_t HttpClient::OnHeader(char* data, size_t size, size_t count, void* request) {
    static_cast<HttpRequest*>(request)->ReadHeaderLine(std::string_view(data, size * count));
    return size * count;
}

size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* request) {
    // Taking less than was handed over makes libcurl abort the transfer.
    return static_cast<HttpRequest*>(request)->TakeBodyPiece(std::string_view(data, size * count)) ? size * count : 0;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) { return Get(url, max_body_bytes_); }

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, size_t max_body_bytes) {
    auto request = std::make_shared<HttpRequest>(url, max_body_bytes);
    auto transfer = std::make_unique<HttpRequest::Transfer>();
    transfer->request = request;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which does not go well with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Bounds the whole transfer, body included; Finish reports running out of it as canceled.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(timeout_.count()));
    // A Content-Length over the bound ends the transfer before the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     curl_off_t(std::min<size_t>(max_body_bytes, size_t(std::numeric_limits<curl_off_t>::max()))));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, user_agent_.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error_buffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // Lets Perform get from a finished curl handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    request->transfer_ = transfer.get();
    curl_multi_add_handle(Multi(multi_), easy);
    transfers_.push_back(std::move(transfer));
    if (exchanges_) exchanges_->Begin();
    return request;
}

void HttpClient::Cancel(HttpRequest& request) {
    // transfer_ is set only while the transfer runs, so canceling a finished request, or canceling
    // twice, does nothing.
    if (!request.transfer_) return;
    auto& transfer = *request.transfer_;
    // A response that is already complete stays so; then only the body becomes canceled.
    if (request.response_state_ == HttpTaskState::running) request.response_state_ = HttpTaskState::canceled;
    if (request.body_state_ == HttpTaskState::running) request.body_state_ = HttpTaskState::canceled;
    request.error_ = "canceled by the caller";
    // This destroys the Transfer and its share of the request, perhaps the last one, so neither
    // may be used afterwards.
    Remove(transfer);
}

void HttpClient::Poll() {
    if (transfers_.empty()) return;
    // Returns early when a transfer has something to do, so the wait is an upper bound.
    if (poll_wait_.count() > 0) curl_multi_poll(Multi(multi_), nullptr, 0, int(poll_wait_.count()), nullptr);
    Perform();
    // A transfer quicker than the frame's real time ends in this frame, however
    // the machine's load spreads its steps; a slower one keeps the frame at the real pace.
    const std::optional<Exchanges::Deadline> until = exchanges_ ? exchanges_->waitUntil() : std::nullopt;
    while (until && !transfers_.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
        // The cast drops fractions: less than a millisecond left counts as none, which ends the
        // loop instead of spinning on waits of 0.
        if (left.count() <= 0) break;
        curl_multi_poll(Multi(multi_), nullptr, 0, int(left.count()), nullptr);
        Perform();
    }
}

void HttpClient::Perform() {
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest::Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Finish removes the handle, which ends `message`; copy what is needed first.
        const int code = message->data.result;
        if (transfer) Finish(*transfer, code);
    }
}

void HttpClient::Finish(HttpRequest::Transfer& transfer, int curl_code) {
    auto& request = *transfer.request;
    HttpTaskState end = HttpTaskState::completed;
    if (curl_code == CURLE_OPERATION_TIMEDOUT) {
        end = HttpTaskState::canceled;
    } else if (curl_code != CURLE_OK) {
        end = HttpTaskState::faulted;
    }
    // Tested first, because a piece refused by OnBody reaches here as a plain write error, whose
    // text would hide the cause.
    if (request.body_too_large_ || curl_code == CURLE_FILESIZE_EXCEEDED) {
        request.error_ = "the body is larger than the " + std::to_string(request.max_body_bytes_) + " bytes allowed";
        // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
        std::vector<uint8_t>().swap(request.body_);
    } else if (end != HttpTaskState::completed) {
        request.error_ = curl_easy_strerror(CURLcode(curl_code));
        if (transfer.error_buffer[0]) request.error_ += std::string(": ") + transfer.error_buffer;
    }
    // Only what still runs takes the end state: if the connection breaks in mid-body, the response
    // stays completed and the body is faulted.
    if (request.response_state_ == HttpTaskState::running) request.response_state_ = end;
    if (request.body_state_ == HttpTaskState::running) request.body_state_ = end;
    Remove(transfer);
}

// The order matters: the handle leaves the multi handle before it is freed, and the request's
// pointer is cleared before the erase destroys the Transfer. `transfer` is dangling after that.
void HttpClient::Remove(HttpRequest::Transfer& transfer) {
    curl_multi_remove_handle(Multi(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.request->transfer_ = nullptr;
    std::erase_if(transfers_, [&](const auto& owned) { return owned.get() == &transfer; });
    if (exchanges_) exchanges_->End();
}

}  // namespace engine
