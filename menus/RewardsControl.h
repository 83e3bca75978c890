#pragma once
// The rewards screen: the Unlock Tokens held, the four special animals they
// open for good, and the four sources that pay one token each.
// Start-up binds its Instance.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "multiplayer/PacketCollection.h"

#include <cstdint>
#include <string>

namespace zorbel {

class RewardsControl : public engine::Component {
    ENGINE_COMPONENT(RewardsControl, engine::Component)

public:
    static inline thread_local engine::Ref<RewardsControl> Instance;
    static constexpr const char* main_window = "Rewards - Main";
    static constexpr const char* bottom_right_window = "Rewards - Bottom Right";

    // The special animal whose unlock popup is open.
    std::string last_pressed_unlock;

    // --- Counting and spending (RewardsControl.cpp).
    void RedrawTokenCount();
    void RedrawRewardAnimalButtons();
    void TranslateOne(engine::GameObject& reward_obj, const std::string& animal_name);
    // A special animal's button: its unlock popup, or a notice when it is open already.
    void ClickedReward(const std::string& key);
    // The unlock popup's UNLOCK: spends one token on `last_pressed_unlock`.
    void UnlockReward();
    void ClickedEightDaysInARow();
    void ClickedThirtyDaysInARow();
    void ClickedHardAchievements();
    void ShowTokenAlreadyUnlocked();

    // --- The screen (RewardsControl_Screen.cpp): the way in from the menu and back.
    void DelayedGotoRewardsScreen(float delay);
    engine::Routine GotoRewardsScreen(float delay);
    void ShowMainRewardsScreen();
    void ExitRewardsScreen();
    void DestroyRewardsScreen();

    // --- The recommendation exchange (RewardsControl_Recommend.cpp): one per
    // device, each message taken only in the stage that awaits it.
    enum class recommendation_stage {
        none,
        listing,                          // the join list is up
        host_awaiting_history,            // "Please Send History" sent
        host_picking,                     // its player chooses who recommended whom
        host_awaiting_echo,               // "Resolve" sent and this device paid
        joiner_awaiting_history_request,  // joined, nothing heard yet
        joiner_awaiting_resolve,          // "History" sent
        finished,                         // paid, failed or left
    };
    recommendation_stage recommendation = recommendation_stage::none;
    // Set when this device ended the exchange and expects the friend to go quiet.
    bool wait_for_other_player_to_quit = false;
    // The host's "Resolve", which its echo must repeat.
    bool sent_i_recommended = false;
    bool showed_waiting_screen = false;

    void ClickedRecommendation();
    void ClickedSendRecieve();
    void ExitSendReceiveScreen();
    void OnConnected();
    void OnOpponentLeft();
    void ProcessReceiveData(PacketCollection& collection);
    void OnTryToJoinSelf();
    void PressIRecommended();
    void PressTheyRecommended();
    void SendFail(int32_t failure_code);
    void SendResolve(bool I_recommended);
    void SendResolveEcho(bool I_recommended);
    void ShowFailure(int32_t code);
    // Pays this device's token and shows it.
    void ReceiveRecommenderToken();

    static void Reflect(engine::TypeBuilder<RewardsControl>& type);

private:
    void DrawTokenSources();
    void FailExchange(int32_t failure_code);
    bool TakeInStage(const std::string& type, recommendation_stage expected);
    void ResolveByChoice(bool i_recommended);
    void GiveUpWaiting();
    void ShowFriendLeft();
    void PayRecommenderToken();
    void ShowRecommenderTokenReceived();
    static void ReflectRecommendation(engine::TypeBuilder<RewardsControl>& type);
};

}  // namespace zorbel
