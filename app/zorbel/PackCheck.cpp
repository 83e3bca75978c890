#include "app/zorbel/PackCheck.h"

#include <string_view>

namespace zorbel::terminal {
namespace {

struct Allowed {
    engine::MissingKind kind;
    std::string_view name;
    std::string_view why;  // what the game does without it
};

// Clips the game looks up before it plays them and, without them, does their
// work at once. Every other name it asks for must ship.
constexpr engine::MissingKind kClip = engine::MissingKind::clip;
constexpr Allowed kMayBeMissing[] = {
    {kClip, "Animal Graphics - Show Reult", "the result's header and stars show at once"},
    {kClip, "Animal Graphics - Show Reult (tablet)", "the result's header and stars show at once"},
    {kClip, "Show Infobar", "the stats panel's create-more buttons show at once"},
    {kClip, "Animal Graphics - Swap to Mom", "the mom pick begins at once"},
    {kClip, "Animal Graphics - Cancel Mom", "the dad pick comes back at once"},
    {kClip, "Animal Graphics - Result V1", "the merge particles appear at once"},
    {kClip, "Animal Graphics - Result V1 (tablet)", "the merge particles appear at once"},
};

}  // namespace

bool MayBeMissing(const engine::MissingName& name) {
    for (const Allowed& allowed : kMayBeMissing) {
        if (allowed.kind == name.kind && allowed.name == name.name) return true;
    }
    return false;
}

bool CheckPack(const std::set<engine::MissingName>& missing, std::ostream& err) {
    bool complete = true;
    for (const engine::MissingName& name : missing) {
        if (MayBeMissing(name)) continue;
        complete = false;
        err << "zorbel: the pack has no " << engine::MissingKindName(name.kind) << " \"" << name.name << "\"";
        if (!name.where.empty()) err << " on \"" << name.where << "\"";
        err << "\n";
    }
    return complete;
}

}  // namespace zorbel::terminal
