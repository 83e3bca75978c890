/*
 * Holds one function pointer for each kind of listener and passes result events on to it.
 * Registration fills an empty slot and refuses a filled one; the three event functions call their
 * slot's listener, or do nothing while it is null.
 */
#include "core/ResultEvents.h"

#include <utility>

namespace zorbel {
namespace {

// Each set at start-up, before any World runs; only read afterwards.
template <typename Listener>
Listener& Registered() {
    // The listener's type alone picks the slot, so two kinds with the same signature would share
    // one.
    static Listener listener = nullptr;
    return listener;
}

template <typename Listener>
bool Register(Listener listener) {
    if (Registered<Listener>()) return false;
    Registered<Listener>() = listener;
    return true;
}

}  // namespace

bool RegisterResultKeeper(ResultKeeper keep) { return Register(keep); }
bool RegisterCombinationCounter(CombinationCounter count) { return Register(count); }
bool RegisterResultExitFollower(ResultExitFollower follow) { return Register(follow); }

void KeepResult(const std::string& dad, const std::string& mom, const std::string& name, int32_t stars,
                std::shared_ptr<engine::Texture2D> picture) {
    if (const ResultKeeper keep = Registered<ResultKeeper>()) keep(dad, mom, name, stars, std::move(picture));
}

void CountCombination(const std::string& dad, const std::string& mom) {
    if (const CombinationCounter count = Registered<CombinationCounter>()) count(dad, mom);
}

void FollowResultExit() {
    if (const ResultExitFollower follow = Registered<ResultExitFollower>()) follow();
}

}  // namespace zorbel
