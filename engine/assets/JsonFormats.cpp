#include "engine/assets/JsonFormats.h"

#include <stdexcept>

namespace engine {

void from_json(const nlohmann::json& value, Color& color) {
    if (value.is_string()) {
        auto parsed = ParseHtmlColor(value.get<std::string>());
        if (!parsed) throw std::invalid_argument("not an HTML colour: " + value.get<std::string>());
        color = *parsed;
        return;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channel[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw std::invalid_argument("a colour's channels are numbers");
            channel[i] = value[i].get<float>();
        }
        color = Color(channel[0], channel[1], channel[2], channel[3]);
        return;
    }
    throw std::invalid_argument("a colour is an HTML colour text or [r, g, b, a]");
}

Result<MessageArg> MessageArgFromJson(const nlohmann::json& value) {
    if (value.is_null()) return MessageArg{};
    if (value.is_boolean()) return MessageArg{value.get<bool>()};
    if (value.is_number_integer()) return MessageArg{value.get<int32_t>()};
    if (value.is_number_float()) return MessageArg{value.get<float>()};
    if (value.is_string()) return MessageArg{value.get<std::string>()};
    return Error{"an argument is a bool, a number or a text"};
}

void to_json(nlohmann::json& value, const Color& color) { value = "#" + ToHtmlStringRGBA(color); }

}  // namespace engine
