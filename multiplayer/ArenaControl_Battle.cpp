// The hand-over into a battle: the check of the match record, the match
// start that builds the battle's windows and binds their Instances, and the
// arena's side of a battle's end (the opponent leaving, the round-over screen,
// a desync). The lightning, the sliding names and the round-over screen
// itself belong to the arena's screens.
#include "multiplayer/ArenaControl.h"

#include "battle/Battle3DController.h"
#include "battle/BattleController.h"
#include "battle/BattleSharedView.h"
#include "battle/TempAudioControl.h"
#include "battle/rules/BattleHandOver.h"
#include "battle/rules/BattleShared.h"
#include "core/InstanceBinding.h"
#include "core/LogError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/AudioControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"

#include <array>

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;
using popup_color = PopupController::popup_color;

engine::GameObject* CreateWindow(const char* name, positioning where) {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(name, where);
    return windows->GetWindow(name).get();
}

}  // namespace

engine::Status ArenaControl::CheckMatchRecord() const {
    const std::array<const AnimalImageStatsPair*, 6> records = {&ally_0_data,  &ally_1_data,  &ally_2_data,
                                                                &enemy_0_data, &enemy_1_data, &enemy_2_data};
    for (size_t i = 0; i < records.size(); ++i) {
        // The player's creatures fight at their own level, the opponent's at enemy_levels.
        const std::optional<int32_t> level = i < 3 ? std::nullopt : std::optional<int32_t>(enemy_levels[i - 3]);
        if (engine::Status fit = CheckCreatureForBattle(records[i]->stats, level); !fit) {
            return engine::Error{std::string(i < 3 ? "your creature " : "the opponent's creature ") +
                                 std::to_string(i % 3 + 1) + ": " + fit.error().message};
        }
    }
    return {};
}

engine::Status ArenaControl::BeginBotBattle(const std::string& override_enemy_username) {
    // Generated names and levels come with the arena's opponent search; until
    // then an unnamed opponent is the undisguised "Bot".
    enemy_username = override_enemy_username.empty() ? "Bot" : override_enemy_username;
    is_bot = true;
    BattleShared::CreateNewSessionRand();
    return BeginBattleGeneric();
}

engine::Status ArenaControl::BeginBattleGeneric() {
    if (engine::Status fit = CheckMatchRecord(); !fit) {
        LogError("ERROR: battle refused: " + fit.error().message);
        if (PopupController* popups = PopupController::Instance.get()) {
            popups->ShowPopupOkay(TranslatedArena("Battle Refused"),
                                  TranslatedArena("One of the creatures cannot fight: ") + fit.error().message,
                                  popup_color::lt_grey, nullptr, "OKAY");
        }
        return fit;
    }
    opponent_left = false;
    round_over_delay = -1;
    StopRoutine(battle_routine_);
    battle_routine_ = StartRoutine(BeginBattleRoutine());
    return {};
}

engine::Routine ArenaControl::BeginBattleRoutine() {
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->OverwriteTopPositionAndMiddleHeight(100, -1);
    // The fighter cards wait on the names' arrows until the battle area takes them.
    CreateWindow("Arena - Usernames", positioning::right_before_popup);

    if (engine::GameObject* shared = CreateWindow("Battle - Shared", positioning::no_parent)) {
        BindInstance<BattleSharedView>(*shared);
        if (BattleSharedView* view = BattleSharedView::Instance.get()) view->Init();
    }
    engine::GameObject* controller = CreateWindow("Battle - CONTROLLER", positioning::no_parent);
    if (controller == nullptr) co_return;
    BindInstance<BattleController>(*controller);
    BindInstance<Battle3DController>(*controller);
    BindInstance<TempAudioControl>(*controller);
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrange3DBattleCamHeight");
    BattleController* battle = BattleController::Instance.get();
    if (battle == nullptr) co_return;
    battle->CreateBattleWindows();

    co_await engine::Wait(1);
    if (AudioControl* audio = AudioControl::Instance.get()) audio->StartBattleMusic();
    co_await engine::Wait(1.25f);
    co_await engine::Wait(1);
    if ((battle = BattleController::Instance.get()) == nullptr) co_return;
    battle->DumpAlliesIntoBattleArea();
    battle->StartBattle();
}

void ArenaControl::OpponentLeave() {
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("Game Over"), TranslatedArena("Opponent gave up!"), popup_color::lt_grey,
                              nullptr, "OKAY");
    }
    if (BattleController::Instance) {
        opponent_left = true;
        ShowRoundOver(1.25f);
    }
}

void ArenaControl::ShowRoundOver(float delay) {
    round_over_delay = delay;
    StartRoutine(DelayedRoundOver(delay));
}

engine::Routine ArenaControl::DelayedRoundOver(float delay) {
    co_await engine::Wait(delay);
    // The round-over screen with its experience comes with the arena's screens.
    const BattleController* battle = BattleController::Instance.get();
    engine::Debug::Log("round over: match_result=" +
                       std::to_string(battle ? static_cast<int>(battle->match_result) : 0));
}

void ArenaControl::EndMatchOnDesync() {
    opponent_left = true;
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("Desync"),
                              TranslatedArena("The two devices no longer agree on the battle. The match has ended."),
                              popup_color::red,
                              [] {
                                  if (ArenaControl* arena = ArenaControl::Instance.get()) arena->DestroyBattleElements();
                                  if (MenuController* menu = MenuController::Instance.get()) menu->ShowMenu(false);
                              },
                              "OKAY");
    }
}

void ArenaControl::DestroyBattleElements() {
    if (!BattleController::Instance) return;
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    for (const char* name : {"Arena - Round Over BG", "Arena - Round Over", "Arena - Round Over Bottom Buttons",
                             "Arena - Notifs BG", "Arena - Notifs", "Arena - Usernames", "Arena - Decision Section",
                             "Battle - intro and mod animations", "Battle - attack animations", "Battle - projectiles",
                             "Battle - CONTROLLER", "Battle - Shared", "Battle - 3D Elements", "Battle - battle_area"}) {
        windows->DestroyWindow(name);
    }
}

}  // namespace zorbel
