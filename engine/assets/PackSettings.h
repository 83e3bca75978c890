#pragma once
// The settings of the asset pack ("Assets/settings.json", one JSON object:
// the start scene, the content host's base address, store and terms pages
// ...), with the values the command line overrides. Values are read where
// they are used; nothing of them is written into code.
#include "engine/core/Result.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

class PackSettings {
public:
    static constexpr const char* kKey = "Assets/settings.json";

    explicit PackSettings(World&);
    ~PackSettings();

    // Of the calling thread's World.
    static PackSettings& Current();
    static PackSettings& Of(World& world);

    // Reads the pack's settings from the World's asset store (replacing any).
    Status Load();
    // The same from the text of a settings file; on failure nothing changes.
    Status LoadText(std::string_view text);
    // A command-line value: wins over the pack's.
    void Override(const std::string& key, std::string value);

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, const std::string& fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;

private:
    // JSON objects, kept out of this header so that its readers do not parse the JSON library.
    struct Values;
    std::unique_ptr<Values> values_;
};

}  // namespace engine
