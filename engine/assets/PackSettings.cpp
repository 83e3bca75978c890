/*
 * Keeps the pack's settings as one JSON object, with a second object for values set by hand that
 * must win over it. Reads look only at the merged object. Loading replaces that object and lays
 * the overrides over it again, so Override may come before or after Load.
 */
#include "engine/assets/PackSettings.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/text/Numbers.h"
#include "engine/ui/ServiceHost.h"

#include <nlohmann/json.hpp>

namespace engine {

struct PackSettings::Values {
    nlohmann::json pack = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
};

PackSettings::PackSettings(World&) : values_(std::make_unique<Values>()) {}
PackSettings::~PackSettings() = default;

PackSettings& PackSettings::Current() { return Of(World::Current()); }
PackSettings& PackSettings::Of(World& world) { return ServiceHost::Get<PackSettings>(world); }

Status PackSettings::Load() {
    AssetStore* store = AssetStore::Current();
    if (!store) return Error{"no asset pack is installed"};
    ZORBEL_TRY_ASSIGN(auto text, store->ReadText(kKey));
    return LoadText(text);
}

Status PackSettings::LoadText(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // one check covers both and pack is still untouched when it fails.
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return Error{std::string(kKey) + " is not a JSON object"};
    values_->pack = std::move(parsed);
    // The assignment above dropped the overrides from pack, so they are put back.
    for (const auto& [key, value] : values_->overrides.items()) values_->pack[key] = value;
    return {};
}

void PackSettings::Override(const std::string& key, std::string value) {
    // Copied here and moved on the next line: this entry is for later loads, the other for readers
    // now.
    values_->overrides[key] = value;
    values_->pack[key] = std::move(value);
}

bool PackSettings::Has(std::string_view key) const { return values_->pack.contains(key); }

std::string PackSettings::GetString(std::string_view key, const std::string& fallback) const {
    const auto& pack = values_->pack;
    auto it = pack.find(key);
    // A value of another type, such as a number, also gives the fallback.
    return it != pack.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int PackSettings::GetInt(std::string_view key, int fallback) const {
    const auto& pack = values_->pack;
    auto it = pack.find(key);
    if (it == pack.end()) return fallback;
    if (it->is_number_integer()) return it->get<int>();
    // A command-line override arrives as text.
    if (it->is_string()) return ParseInt32(it->get<std::string>()).value_or(fallback);
    return fallback;
}

}  // namespace engine
