/*
 * Converts between UTF-8 and UTF-16 and counts UTF-16 units without building the string. Each
 * function validates its whole input first, because the unchecked library calls that follow assume
 * well-formed text.
 */
#include "engine/text/Utf16.h"

#include <utf8.h>

#include <iterator>

namespace engine {

std::optional<std::u16string> ToUtf16(std::string_view utf8) {
    if (utf8::find_invalid(utf8.begin(), utf8.end()) != utf8.end()) return std::nullopt;
    std::u16string out;
    out.reserve(utf8.size());
    utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(out));
    return out;
}

std::optional<std::string> FromUtf16(std::u16string_view utf16) {
    for (size_t i = 0; i < utf16.size(); ++i) {
        char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by a low one; the extra increment then steps over
            // that partner, so the next branch sees only unpaired low surrogates.
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return std::nullopt;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;
        }
    }
    std::string out;
    out.reserve(utf16.size());
    utf8::unchecked::utf16to8(utf16.begin(), utf16.end(), std::back_inserter(out));
    return out;
}

std::optional<size_t> Utf16Length(std::string_view utf8) {
    if (utf8::find_invalid(utf8.begin(), utf8.end()) != utf8.end()) return std::nullopt;
    size_t units = 0;
    for (auto it = utf8.begin(); it != utf8.end();) {
        uint32_t cp = utf8::unchecked::next(it);
        // "a" followed by U+1F600 is five bytes but 1 + 2 = 3 units.
        units += cp > 0xFFFF ? 2 : 1;
    }
    return units;
}

}  // namespace engine
