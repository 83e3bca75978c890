#include "engine/text/Numbers.h"

#include <charconv>
#include <system_error>

namespace engine {
namespace {

bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimNumberWhiteSpace(std::string_view text) {
    while (!text.empty() && IsNumberWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Removes one leading "+" or "-"; true for "-".
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Checks the whole text is [sign] digits [. digits] [e [sign] digits], with at
// least one digit before the exponent, then converts it.
template <class T>
std::optional<T> ParseReal(std::string_view text) {
    text = TrimNumberWhiteSpace(text);
    const bool negative = TakeSign(text);
    size_t i = SkipDigits(text, 0);
    size_t mantissa_digits = i;
    if (i < text.size() && text[i] == '.') {
        size_t after = SkipDigits(text, i + 1);
        mantissa_digits += after - (i + 1);
        i = after;
    }
    if (mantissa_digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t end = SkipDigits(text, j);
        if (end == j) return std::nullopt;
        i = end;
    }
    if (i != text.size()) return std::nullopt;
    // from_chars takes no "+" and no leading "." wrapped in a sign; the sign is
    // applied afterwards, which is exact for floating point.
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

template <class T>
std::string ShortestText(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    text = TrimNumberWhiteSpace(text);
    const bool negative = TakeSign(text);
    if (text.empty()) return std::nullopt;
    // Accumulate as a negative number: its range is one larger.
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 - (c - '0');
        if (value < INT32_MIN) return std::nullopt;
    }
    if (!negative) {
        if (value == INT32_MIN) return std::nullopt;
        value = -value;
    }
    return static_cast<int32_t>(value);
}

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::string FloatToString(float value) { return ShortestText(value); }

std::string DoubleToString(double value) { return ShortestText(value); }

}  // namespace engine
