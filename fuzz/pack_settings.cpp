// settings.json names the content host and the store pages; the command line
// overrides its values. Any text must load or fail leaving the settings as they
// were, and an override must win over what the file says.
#include "engine/assets/PackSettings.h"
#include "fuzz/FuzzWorld.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PackSettings settings(zorbel::fuzz::FuzzWorld());
    settings.Override("frontdoor_prefix", "http://127.0.0.1:1");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)settings.LoadText(text);
    if (settings.GetString("frontdoor_prefix") != "http://127.0.0.1:1") __builtin_trap();
    (void)settings.GetString("start_scene");
    (void)settings.GetInt("start_scene");
    (void)settings.Has("android_store_developer_page");
    return 0;
}
