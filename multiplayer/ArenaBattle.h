#pragma once
// The battle as the arena and the friends match reach it: the match start
// builds and begins it, the round-over reads how it ended and shows the
// fighters on its cards as the battle's cards do, and a friends match hands it
// the friend's moves. The battle sits above them in the layers and registers
// itself from its own file (ZORBEL_FIGHTS_ARENA_MATCHES below).
#include "engine/core/Result.h"
#include "engine/scene/Reflection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace zorbel {

struct AnimalImageStatsPair;

// How a battle ended for the player; undefined while it runs.
enum class match_result_t { undefined = 0, win = 1, tie = 2, loss = 3 };

class ArenaBattle {
public:
    virtual ~ArenaBattle() = default;

    // The registered battle; without one, a battle that never exists.
    static ArenaBattle& Registered();

    // The match start, in this order: the battle's windows for the arena's
    // match record (false when there is no battle to begin), then, once the
    // lightning has gone, the player's fighters on the stage and the first turn.
    virtual bool Build() = 0;
    virtual void Begin() = 0;

    // From Build until the arena destroys the battle's windows.
    virtual bool Exists() const = 0;
    // undefined while the battle runs or none exists.
    virtual match_result_t Result() const = 0;

    // A friends match: whether the friend's next move may arrive now, and the
    // end of a match whose messages this device cannot play.
    virtual bool ExpectsFriendMove() const = 0;
    virtual void EndOnDesync(const std::string& reason) = 0;

    // A round-over card's fighter, drawn as the battle draws it, without its
    // health bar; fails as loading the fighter does. Nothing happens on an
    // object that holds no battle card.
    virtual engine::Status ShowFighter(engine::GameObject& card, const AnimalImageStatsPair& creature,
                                       int32_t level) = 0;
    virtual void ShowFighterLevel(engine::GameObject& card, int32_t level) = 0;
};

// Done at start-up by ZORBEL_FIGHTS_ARENA_MATCHES; one battle, a second is refused (false).
bool RegisterArenaBattle(std::unique_ptr<ArenaBattle> battle);

}  // namespace zorbel

// In the battle's .cpp, outside any namespace.
#define ZORBEL_FIGHTS_ARENA_MATCHES(Type)                                                                   \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_arena_battle_, __COUNTER__) =                   \
        ::zorbel::RegisterArenaBattle(std::make_unique<Type>());                                            \
    }
