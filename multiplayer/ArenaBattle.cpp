#include "multiplayer/ArenaBattle.h"

namespace zorbel {
namespace {

// What the arena meets in a program without the battle.
class NoBattle final : public ArenaBattle {
public:
    bool Build() override { return false; }
    void Begin() override {}
    bool Exists() const override { return false; }
    match_result_t Result() const override { return match_result_t::undefined; }
    bool ExpectsFriendMove() const override { return false; }
    void EndOnDesync(const std::string&) override {}
    engine::Status ShowFighter(engine::GameObject&, const AnimalImageStatsPair&, int32_t) override { return {}; }
    void ShowFighterLevel(engine::GameObject&, int32_t) override {}
};

// Set at start-up, before any World runs; only read afterwards.
std::unique_ptr<ArenaBattle>& RegisteredBattle() {
    static std::unique_ptr<ArenaBattle> battle;
    return battle;
}

}  // namespace

ArenaBattle& ArenaBattle::Registered() {
    static NoBattle none;
    ArenaBattle* battle = RegisteredBattle().get();
    return battle ? *battle : none;
}

bool RegisterArenaBattle(std::unique_ptr<ArenaBattle> battle) {
    if (RegisteredBattle() || battle == nullptr) return false;
    RegisteredBattle() = std::move(battle);
    return true;
}

}  // namespace zorbel
