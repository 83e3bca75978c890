#pragma once
// Numbers in stored and downloaded text. They are read with fixed "en-US"
// rules whatever the device's culture, so a file written on one phone reads
// the same on every other.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 32-bit decimal integer: optional white space (U+0009-U+000D and U+0020
// only), an optional "+" or "-", one or more ASCII digits, optional white
// space. Anything else, or a value outside the 32-bit range, gives nullopt.
std::optional<int32_t> ParseInt32(std::string_view text);

// A decimal number with the same white space and sign rules, an optional
// fraction after "." and an optional exponent ("e" or "E", signed). No group
// separators. A value beyond the type's range gives nullopt.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// The shortest text that reads back as exactly the same value ("0.1", "1e+20",
// "-0", "inf", "nan").
std::string FloatToString(float value);
std::string DoubleToString(double value);

}  // namespace engine
