#pragma once
// Maps as JSON objects for zorbel-tool, keys in the map's own order.
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace zorbel::tool {

// Adds a member at the end without looking for the key first: an ordered
// object's operator[] searches every member, which made large messages and
// records take quadratic time. Only for keys known to be unique (the keys of a
// map).
inline void AppendUniqueMember(nlohmann::ordered_json& object, const std::string& key, nlohmann::ordered_json value) {
    using Members = nlohmann::ordered_json::object_t::Container;
    static_cast<Members&>(object.get_ref<nlohmann::ordered_json::object_t&>()).emplace_back(key, std::move(value));
}

inline nlohmann::ordered_json StatsToJson(const CreatureStats& stats) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : stats) AppendUniqueMember(object, key, value);
    return object;
}

// Reads one JSON object of texts into a map in the file's order, a repeated key
// keeping its first place and taking the later value. Read event by event: an
// ordered JSON object looks every key up among all the members before it.
class StatsJsonReader : public nlohmann::json_sax<nlohmann::json> {
public:
    static engine::Result<CreatureStats> Read(std::string_view text) {
        StatsJsonReader reader;
        const bool parsed = nlohmann::json::sax_parse(text, &reader);
        if (!parsed || !reader.error_.empty() || !reader.done_)
            return engine::Error{reader.error_.empty() ? "not a JSON object" : reader.error_};
        return std::move(reader.stats_);
    }

    bool start_object(std::size_t) override {
        if (depth_ != 0) return NotText();
        depth_ = 1;
        return true;
    }
    bool end_object() override {
        done_ = --depth_ == 0;
        return true;
    }
    bool key(string_t& key) override {
        key_ = std::move(key);
        return true;
    }
    bool string(string_t& value) override {
        if (depth_ != 1) return Refuse("not a JSON object");
        stats_.Set(std::move(key_), std::move(value));
        return true;
    }
    bool null() override { return NotText(); }
    bool boolean(bool) override { return NotText(); }
    bool number_integer(number_integer_t) override { return NotText(); }
    bool number_unsigned(number_unsigned_t) override { return NotText(); }
    bool number_float(number_float_t, const string_t&) override { return NotText(); }
    bool binary(binary_t&) override { return NotText(); }
    bool start_array(std::size_t) override { return NotText(); }
    bool end_array() override { return NotText(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return Refuse("not a JSON object");
    }

private:
    bool NotText() { return Refuse(depth_ == 1 ? "the value of \"" + key_ + "\" is not a text" : "not a JSON object"); }
    bool Refuse(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }

    CreatureStats stats_;
    std::string key_;
    std::string error_;
    int depth_ = 0;
    bool done_ = false;
};

// Stored text may hold bytes that are not UTF-8: show them as U+FFFD rather
// than fail the whole dump.
inline std::string ToText(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace zorbel::tool
