#include "engine/assets/PackSettings.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/text/Numbers.h"
#include "engine/ui/ServiceHost.h"

namespace engine {

PackSettings& PackSettings::Current() { return Of(World::Current()); }
PackSettings& PackSettings::Of(World& world) { return ServiceHost::Get<PackSettings>(world); }

Status PackSettings::Load() {
    AssetStore* store = AssetStore::Current();
    if (!store) return Error{"no asset pack is installed"};
    auto text = store->ReadText(kKey);
    if (!text) return text.error();
    return LoadText(*text);
}

Status PackSettings::LoadText(std::string_view text) {
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return Error{std::string(kKey) + " is not a JSON object"};
    values_ = std::move(parsed);
    for (const auto& [key, value] : overrides_.items()) values_[key] = value;
    return {};
}

void PackSettings::Override(const std::string& key, std::string value) {
    overrides_[key] = value;
    values_[key] = std::move(value);
}

bool PackSettings::Has(std::string_view key) const { return values_.contains(key); }

std::string PackSettings::GetString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int PackSettings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->is_number_integer()) return it->get<int>();
    // A command-line override arrives as text.
    if (it->is_string()) return ParseInt32(it->get<std::string>()).value_or(fallback);
    return fallback;
}

}  // namespace engine
