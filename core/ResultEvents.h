#pragma once
// What the screens above the result screen do as a result goes by. Each
// registers from its own file (the macros below), so the result screen and
// its reveal tell them without knowing them: the journal keeps each result
// shown, the achievements count a plain combination once its stars are
// counted, and the rating prompt may follow the player out of the result.
// One of each; a second is refused (false). Nothing happens while none is
// registered.
#include "engine/scene/Reflection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace zorbel {

// `name` as the journal lists it; `picture` is null when the result has none.
using ResultKeeper = void (*)(const std::string& dad, const std::string& mom, const std::string& name, int32_t stars,
                              std::shared_ptr<engine::Texture2D> picture);
using CombinationCounter = void (*)(const std::string& dad, const std::string& mom);
using ResultExitFollower = void (*)();

// Done at start-up by ZORBEL_KEEPS_RESULTS, ZORBEL_COUNTS_COMBINATIONS and ZORBEL_FOLLOWS_RESULT_EXITS.
bool RegisterResultKeeper(ResultKeeper keep);
bool RegisterCombinationCounter(CombinationCounter count);
bool RegisterResultExitFollower(ResultExitFollower follow);

void KeepResult(const std::string& dad, const std::string& mom, const std::string& name, int32_t stars,
                std::shared_ptr<engine::Texture2D> picture);
void CountCombination(const std::string& dad, const std::string& mom);
void FollowResultExit();

}  // namespace zorbel

// In the .cpp of the screen that keeps each result shown, outside any namespace.
#define ZORBEL_KEEPS_RESULTS(Function)                                                                      \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_result_keeper_, __COUNTER__) =                  \
        ::zorbel::RegisterResultKeeper(Function);                                                           \
    }

// In the .cpp of the screen that counts combinations, outside any namespace.
#define ZORBEL_COUNTS_COMBINATIONS(Function)                                                                \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_combination_counter_, __COUNTER__) =            \
        ::zorbel::RegisterCombinationCounter(Function);                                                     \
    }

// In the .cpp of what follows the player out of a result, outside any namespace.
#define ZORBEL_FOLLOWS_RESULT_EXITS(Function)                                                               \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_result_exit_follower_, __COUNTER__) =           \
        ::zorbel::RegisterResultExitFollower(Function);                                                     \
    }
