#include "engine/text/Utf8.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace engine {

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    // A character takes at most four bytes, so the window judges the first
    // character alone: whatever follows it cannot make it invalid.
    const char* start = text.data() + at;
    const char* window_end = start + std::min<size_t>(4, text.size() - at);
    if (utf8::find_invalid(start, window_end) == start) return {kInvalidUtf8, 1};
    const char* next = start;
    const char32_t code_point = utf8::unchecked::next(next);
    return {code_point, static_cast<size_t>(next - start)};
}

void AppendUtf8(std::string& out, char32_t code_point) {
    utf8::unchecked::append(code_point, std::back_inserter(out));
}

std::string ReplacedInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (auto at = text.begin(); at != text.end();) {
        const auto bad = utf8::find_invalid(at, text.end());
        out.append(at, bad);
        if (bad == text.end()) break;
        AppendUtf8(out, U'\uFFFD');
        at = bad + 1;
    }
    return out;
}

}  // namespace engine
