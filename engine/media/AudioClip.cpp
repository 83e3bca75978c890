/*
 * Turns the JSON text of a sound into an AudioClip, or into an Error that says which part of the
 * text is missing or out of range.
 */
#include "engine/media/AudioClip.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

Result<AudioClip> AudioClip::FromJson(std::string_view text) {
    // With exceptions off, text that does not parse gives a discarded value. That is no object
    // either, so the next check turns broken JSON away too.
    const auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) return Error{"an audio clip is a JSON object of name and length"};
    const auto name = document.find("name");
    const auto length = document.find("length");
    if (name == document.end() || !name->is_string()) return Error{"an audio clip needs a \"name\" text"};
    if (length == document.end() || !length->is_number()) return Error{"an audio clip needs a \"length\" in seconds"};
    const double seconds = length->get<double>();
    // Kept as a float: a length beyond a float's range would become infinite.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > std::numeric_limits<float>::max())
        return Error{"an audio clip's length must be 0 or more seconds"};
    return AudioClip{name->get<std::string>(), static_cast<float>(seconds)};
}

}  // namespace engine
