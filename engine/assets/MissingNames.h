#pragma once
// What the game asked the shipped pack for by name and did not find: a key no
// load could resolve (a window template, a sound, a sprite, a clip file) and a
// clip an object's animation was told to play or asked for. A shipped game
// asks only for what it ships, so a script run of the terminal fails on any
// name not allowed to be missing; the engine only keeps the list.
#include <compare>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class World;

enum class MissingKind { asset, clip, window, sound, sprite };

// "clip", "window", ... as a message names the kind.
std::string_view MissingKindName(MissingKind kind);

struct MissingName {
    MissingKind kind = MissingKind::asset;
    std::string name;
    std::string where;  // the object whose animation looked; empty for a key of the pack

    auto operator<=>(const MissingName&) const = default;
};

class MissingNames {
public:
    explicit MissingNames(World&) {}

    // Records in the calling thread's World; nothing without one, or once its
    // services are gone.
    static void Report(MissingKind kind, std::string_view name, std::string_view where = {});
    // A key of the pack, its kind told by its folder and extension.
    static void ReportKey(std::string_view key);
    // The World's list; empty when nothing was reported.
    static const std::set<MissingName>& Of(World& world);

    static MissingKind KindOfKey(std::string_view key);

private:
    std::set<MissingName> names_;
};

}  // namespace engine
