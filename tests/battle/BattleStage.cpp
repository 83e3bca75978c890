/*
 * Builds a battle scene by hand, so that tests can drive the camera, the move clones and the
 * particles without playing a battle. SetUp creates the windows one after another and publishes
 * the components it finds both through the static Instance pointers and through the fixture's own
 * fields, which refer to the same objects. The order counts: the shared services are initialised
 * before the controller exists, the reference animation objects are wired into the controller
 * next, then the six cards are loaded, and the 3D stage is set up last. Window throws for a name
 * it cannot find, which stops the set-up at that point.
 */
#include "tests/battle/BattleStage.h"

#include "battle/rules/MoveText.h"
#include "battle/rules/RulesLog.h"
#include "core/MainController.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "menus/MenuController.h"

namespace zorbel::testing {

using positioning = WindowControl::window_positioning;

engine::GameObject& BattleStageTest::Window(const char* name) {
    engine::GameObject* window = WindowControl::Instance->GetWindow(name).get();
    if (window == nullptr) throw std::runtime_error(std::string("no window ") + name);
    return *window;
}

void BattleStageTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) game.world().Step();
}

void BattleStageTest::SetUp() {
    // A fatal assertion leaves SetUp at once and GoogleTest then skips the test body, so tests use
    // the fixture's pointers without checking them.
    ASSERT_TRUE(game.StartUp());
    WindowControl& windows = *WindowControl::Instance;
    MenuController::Instance->FullyHideMenuElements();

    windows.CreateWindow("Battle - Shared", positioning::no_parent);
    BattleSharedView::Instance = shared = Window("Battle - Shared").GetComponent<BattleSharedView>();
    ASSERT_NE(shared, nullptr);
    shared->Init();
    windows.CreateWindow("Battle - CONTROLLER", positioning::no_parent);
    engine::GameObject& controller = Window("Battle - CONTROLLER");
    BattleController::Instance = battle = controller.GetComponent<BattleController>();
    Battle3DController::Instance = stage = controller.GetComponent<Battle3DController>();
    TempAudioControl::Instance = audio = controller.GetComponent<TempAudioControl>();
    // Reports the logged errors first, because the assertion below ends the set-up and would say
    // no more than that a pointer is null.
    if (!(battle && stage && audio)) {
        for (const auto& line : MainController::Instance->error_log->new_logs()) ADD_FAILURE() << line;
    }
    ASSERT_TRUE(battle && stage && audio);

    windows.CreateWindow("Arena - Usernames", positioning::right_before_popup);
    windows.CreateWindow("Battle - attack animations", positioning::right_before_popup);
    windows.CreateWindow("Battle - intro and mod animations", positioning::right_before_popup);
    engine::GameObject& attacks = Window("Battle - attack animations");
    engine::GameObject& intros = Window("Battle - intro and mod animations");
    battle->hypothetical_attack_animation = attacks.GetComponent<engine::Animation>();
    battle->hypothetical_intro_animation = intros.GetComponent<engine::Animation>();
    battle->hypothetical_ally = attacks.Find("hypothetical_ally");
    battle->hypothetical_enemy = attacks.Find("hypothetical_enemy");
    battle->hypothetical_ally_intros = intros.Find("hypothetical_ally");
    // The object names count from 1 but the list from 0: "hypothetical_Projectile1" ends up at
    // index 0.
    for (int i = 1; i <= 4; ++i) {
        battle->hypothetical_ally_projectiles.push_back(attacks.Find("hypothetical_Projectile" + std::to_string(i)));
    }
    // Taken before a frame has run, while both figures still stand where the window places them;
    // clips move them later.
    battle->hypothetical_ally_start_pos = battle->hypothetical_ally->transform().localPosition();
    battle->hypothetical_enemy_start_pos = battle->hypothetical_enemy->transform().localPosition();

    ArenaControl& arena = *ArenaControl::Instance;
    // Records and names share one index, with allies at 0 to 2 and enemies at 3 to 5. For i = 4
    // that gives enemy_1_data, "Snakehen" and the card "Arrow Upper/temp fighter (1)", stored as
    // enemies[1].
    AnimalImageStatsPair* records[] = {&arena.ally_0_data, &arena.ally_1_data, &arena.ally_2_data,
                                       &arena.enemy_0_data, &arena.enemy_1_data, &arena.enemy_2_data};
    const char* names[] = {"Owlbear", "Catfish", "Dogfrog", "Batcow", "Snakehen", "Ratgoat"};
    engine::GameObject& usernames = Window("Arena - Usernames");
    for (int i = 0; i < 6; ++i) {
        *records[i] = Creature(names[i]);
        // The numbers run backwards: slot 0 is the card marked (2), and slot 2 the one without a
        // number.
        const char* cards[] = {"temp fighter (2)", "temp fighter (1)", "temp fighter"};
        engine::GameObject* card = usernames.Find(std::string(i < 3 ? "Arrow Lower/" : "Arrow Upper/") + cards[i % 3]);
        ASSERT_NE(card, nullptr);
        Ally* view = card->GetComponent<Ally>();
        (i < 3 ? battle->allies : battle->enemies).push_back(view);
        // Creature gives its four moves the same text, so the lines of Move0 can stand for each of
        // them.
        const auto lines = SplitEntry(records[i]->stats.Get("Move0"));
        ASSERT_TRUE(view->LoadAnimal(*records[i], 5, lines, lines, lines, lines));
    }
    windows.CreateWindow("Battle - 3D Elements", positioning::no_parent);
    stage->SetUp3dElements();
}

}  // namespace zorbel::testing
