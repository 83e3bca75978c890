// What an HTTP server sends comes from anywhere on the internet. The first
// two bytes are the request's bound on the body and the third the size of the
// pieces libcurl hands over; the rest is the header lines, each up to its
// '\n', as long as the response is still coming, then the body. Any bytes
// must leave a status of three digits or none, a bare media type, and never
// more body than the bound.
#include "engine/net/HttpClient.h"
#include "fuzz/MaxLength.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Bodies up to the largest bound the first two bytes name.
ZORBEL_FUZZ_MAX_LENGTH(3 + 64 * 1024 + 4096)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const size_t bound = size_t{data[0]} << 8 | data[1];
    const size_t piece = size_t{data[2]} + 1;
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);

    engine::HttpRequest request("http://127.0.0.1/", bound);
    while (!rest.empty() && request.response_state() == engine::HttpTaskState::running) {
        const size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
        request.ReadHeaderLine(rest.substr(0, end));
        rest.remove_prefix(end);
        if (request.status() < 0 || request.status() > 999) __builtin_trap();
    }
    if (request.response_state() == engine::HttpTaskState::completed && request.status() < 200) __builtin_trap();
    if (const auto& type = request.media_type()) {
        if (type->empty() || type->find(';') != std::string_view::npos || type->front() == ' ' || type->back() == ' ')
            __builtin_trap();
    }
    bool refused = false;
    size_t offered = 0;
    while (!rest.empty()) {
        const size_t length = std::min(piece, rest.size());
        const bool taken = request.TakeBodyPiece(rest.substr(0, length));
        offered += length;
        if (taken == (offered > bound) || (refused && taken)) __builtin_trap();
        refused = !taken;
        rest.remove_prefix(length);
    }
    if (request.body().size() > bound) __builtin_trap();
    if (request.response_state() == engine::HttpTaskState::running && offered > 0) __builtin_trap();
    return 0;
}
