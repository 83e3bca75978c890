#pragma once
// What a World knows of the device it stands for. Everything here is a plain
// setting: tests give each World its own ports and addresses, and nothing in
// the engine asks the machine for them behind the settings' back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class PlatformKind { Android, IPhone, Desktop };

struct NetworkSettings {
    uint16_t discovery_port = 10663;
    uint16_t game_port = 10664;
    std::string bind_address = "0.0.0.0";
    std::vector<std::string> broadcast_targets{"255.255.255.255"};
    // The device's own IPv4 addresses; empty: ask the system.
    std::vector<std::string> interface_addresses;
};

struct DeviceSettings {
    PlatformKind platform = PlatformKind::Desktop;
    std::string language = "en";  // two-letter code; on a desktop, LanguageFromEnvironment()
    std::string app_version = "1.0.0";
    std::string culture = "en-US";
    std::string host_name = "localhost";
    NetworkSettings network;
};

// The multicast lock is a no-op off phones; the World records its use.
struct MulticastLockRecord {
    bool held = false;
    int acquire_count = 0;
    int release_count = 0;
};

// The language a desktop's user chose, as a phone's settings give it: the
// first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, cut to its language code ("fr_FR.UTF-8" is "fr"); "en"
// for the untranslated locales "C" and "POSIX", for anything that is no code,
// and when none is set. `get` reads one variable (getenv, or a test's table).
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& get);
std::string LanguageFromEnvironment();

}  // namespace engine
