// The hand-over into a battle and the match start: the check of the match
// record, then the sequence that lays the lightning across the screen with
// the background's arena gradients inside its bolts, slides the two names in,
// builds the battle's windows and binds their Instances, and lets the battle
// begin once the bolts fly apart (about 3.3 s in all).
#include "multiplayer/ArenaControl.h"

#include "battle/rules/BattleHandOver.h"
#include "battle/rules/BattleShared.h"
#include "core/MainController.h"
#include "core/MenuNavigation.h"
#include "engine/animation/Animation.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorSchemeTemplate.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/AnimatedLightning.h"
#include "multiplayer/ArenaBattle.h"
#include "multiplayer/ArenaUsernamesAnimation.h"
#include "multiplayer/PlayWithFriendsControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;
using popup_color = PopupController::popup_color;

// The match start's windows, clips and sound.
constexpr const char* kSearchText = "Window/Text";
constexpr const char* kLightningWindow = "Arena - Lightning";
constexpr const char* kUsernamesWindow = "Arena - Usernames";
constexpr const char* kSnapBottomLeft = "Arena - Snap Lightning Bottom Left";
constexpr const char* kSnapTopRight = "Arena - Snap Lightning Top Right";
constexpr const char* kSnapBottomRight = "Arena - Snap Lightning Bottom Right";
constexpr const char* kSnapTopLeft = "Arena - Snap Lightning Top Left";
// The two bolts are children of the lightning window. Joined with kBoltMask they give the paths
// "Lightning/mask" and "Lightning (1)/mask".
constexpr std::array<const char*, 2> kBolts = {"Lightning", "Lightning (1)"};
constexpr const char* kBoltMask = "/mask";
constexpr const char* kMatchFound = "Arena - Match Found";
constexpr const char* kMatchFoundEnd = "Arena - Match Found End";
constexpr const char* kShowUsernames = "Arena - Show Usernames";
constexpr const char* kShiftUsernames = "Arena - Shift Usernames";
constexpr const char* kBattleArea = "Battle - battle_area";
constexpr const char* kHideBattleArea = "Arena - Hide Battle Area";
constexpr const char* kStartSound = "arena_start";

// Gives null without a window control or when the new window cannot be found by its name. The
// helpers below accept null, so a missing window costs its own effect and the match start goes on.
engine::GameObject* CreateWindow(const char* name, positioning where) {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(name, where);
    return windows->GetWindow(name).get();
}

engine::GameObject* Window(std::string_view name) {
    WindowControl* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// A null parent, a missing child or a child without a Text component leaves everything as it was,
// so callers pass lookups on unchecked.
void SetChildText(engine::GameObject* parent, std::string_view path, const std::string& text) {
    engine::GameObject* child = parent ? parent->Find(path) : nullptr;
    if (auto* label = child ? child->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

void PlayClip(engine::GameObject* object, const std::string& clip) {
    if (auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr) animation->Play(clip);
}

void ReArrange(std::string_view routine) {
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->ReArrange(routine);
}

}  // namespace

// Stops at the first creature that does not fit, so the message names one creature even when
// several are bad. It changes nothing, and BeginBattleGeneric relies on that to refuse a battle
// without side effects.
engine::Status ArenaControl::CheckMatchRecord() const {
    const std::array<const AnimalImageStatsPair*, 6> records = {&ally_0_data,  &ally_1_data,  &ally_2_data,
                                                                &enemy_0_data, &enemy_1_data, &enemy_2_data};
    for (size_t i = 0; i < records.size(); ++i) {
        // The player's creatures fight at their own level, the opponent's at enemy_levels.
        const std::optional<int32_t> level = i < 3 ? std::nullopt : std::optional<int32_t>(enemy_levels[i - 3]);
        // An empty level has the creature checked without an override. Indexes 0 to 2 are the
        // player's and 3 to 5 the opponent's: index 4 is checked at enemy_levels[1] and reported
        // as "the opponent's creature 2".
        if (engine::Status fit = CheckCreatureForBattle(records[i]->stats, level); !fit) {
            return engine::Error{std::string(i < 3 ? "your creature " : "the opponent's creature ") +
                                 std::to_string(i % 3 + 1) + ": " + fit.error().message};
        }
    }
    return {};
}

// Fills the part of the record that a friend's device would otherwise supply, then joins the
// common path. The levels must be set before BeginBattleGeneric, because its check reads
// enemy_levels.
engine::Status ArenaControl::BeginBotBattle(const std::string& override_enemy_username) {
    enemy_username = override_enemy_username.empty() ? GetRandUsername() : override_enemy_username;
    CalcEnemyLevels();
    you_go_first = CalcYouGoFirst();
    is_bot = true;
    // Only this path makes a new session random. A friends match seeds its own and enters at
    // BeginBattleGeneric, so moving this call there would replace that seed.
    BattleShared::CreateNewSessionRand();
    return BeginBattleGeneric();
}

engine::Status ArenaControl::BeginBattleGeneric() {
    // The check comes before any field is touched: a refused battle leaves the flags and a match
    // start already under way as they were.
    if (engine::Status fit = CheckMatchRecord(); !fit) {
        LogError("ERROR: battle refused: " + fit.error().message);
        if (PopupController* popups = PopupController::Instance.get()) {
            popups->ShowPopupOkay(TranslatedArena("Battle Refused"),
                                  TranslatedArena("One of the creatures cannot fight:") + " " + fit.error().message,
                                  popup_color::lt_grey, nullptr, "OKAY");
        }
        // The caller gets the same error that was logged and shown, so it can tell a refusal from
        // a start.
        return fit;
    }
    // What the last match left behind goes before the routine starts; a leftover opponent_left
    // would mark the new battle as given up.
    opponent_left = false;
    round_over_delay = -1;
    round_over_begun_ = false;
    // An earlier match start may still be in one of its waits. Left running, it would go on to
    // build and begin a battle beside the new one.
    StopRoutine(battle_routine_);
    battle_routine_ = StartRoutine(BeginBattleRoutine());
    return {};
}

// Runs in steps parted by waits, during which other code may destroy windows or stop the routine.
// Window pointers are therefore used only within the step that fetched them, and later steps look
// the windows up again by name. The longest run waits 0.08 + 1 + 1.25 + 1 = 3.33 seconds.
engine::Routine ArenaControl::BeginBattleRoutine() {
    // Step 0: the search window (a friends match and the offline fallback have none) says so; the snap points.
    engine::GameObject* search = Window(kSearchWindow);
    SetChildText(search, kSearchText, "Preparing");
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->OverwriteTopPositionAndMiddleHeight(100, -1);
    // All four snap points are made before the one rearranging call below, and a wait before
    // AimBolts reads their positions.
    for (const char* snap : {kSnapBottomLeft, kSnapTopRight, kSnapBottomRight, kSnapTopLeft}) {
        CreateWindow(snap, positioning::right_before_popup);
    }
    ReArrange("ReArrangeArenaLightningBottomSnaps");
    // Taken from draws rather than straight from the engine random, so a scripted draw can fix
    // this wait too.
    co_await engine::Wait(draws->Uniform(0.05f, 0.08f));

    // Step 1: the lightning with the arena gradients inside its bolts, the names, the battle's windows.
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow(kSearchWindow);
    engine::GameObject* lightning_window = CreateWindow(kLightningWindow, positioning::right_before_popup);
    ReArrange("ReArrangeArenaLightningBolt");
    std::string started = TranslatedArena("MATCH~STARTED!");
    // The text carries '~' where a line ends, so "MATCH~STARTED!" shows as two lines. A
    // translation has to keep the mark to break its line.
    std::replace(started.begin(), started.end(), '~', '\n');
    SetChildText(lightning_window, "Text", started);
    if (AudioControl* audio = AudioControl::Instance.get()) audio->PlaySFX(kStartSound, 1, 1, 0);
    // Needs the lightning window to exist already, because the masks for the copies are found
    // among its children.
    ShowGradientCopies(lightning_window);

    engine::GameObject* names_window = CreateWindow(kUsernamesWindow, positioning::right_before_popup);
    ArenaUsernamesAnimation* names = names_window ? names_window->GetComponent<ArenaUsernamesAnimation>() : nullptr;
    ReArrange("ReArrangeArenaUsernames");
    if (names) {
        // Both names came from outside (a download list, a peer, the player): shown as text, never as tags.
        if (names->arrow_upper) SetChildText(names->arrow_upper.get(), "Username/Text", engine::EscapeRichText(enemy_username));
        // The lower arrow shows the player's own stored name, the upper one the opponent's name
        // from the match record.
        if (names->arrow_lower) {
            SetChildText(names->arrow_lower.get(), "Username/Text",
                         engine::EscapeRichText(engine::PlayerPrefs::GetString("username")));
        }
        PlayClip(names_window, kShowUsernames);
    }
    // The bolts get their angle before the clip starts. This call also uses up the snap points:
    // two are destroyed and two move into the lightning window.
    AimBolts(lightning_window);
    PlayClip(lightning_window, kMatchFound);

    // With no battle to begin, the routine ends here, so neither the battle music nor Begin
    // follows. NoBattle takes this way out.
    if (!ArenaBattle::Registered().Build()) co_return;
    co_await engine::Wait(1);

    // Step 2: the battle's music.
    if (AudioControl* audio = AudioControl::Instance.get()) audio->StartBattleMusic();
    co_await engine::Wait(1.25f);

    // Step 3: the bolts fly apart and the names slide to their places.
    if (engine::GameObject* bolts = Window(kLightningWindow)) {
        // The flag and the clip below belong together: the flag tells the effect to move the bolts
        // to the corners that AimBolts handed it.
        if (auto* effect = bolts->GetComponent<AnimatedLightning>()) effect->lerp_bolts_to_edges = true;
        PlayClip(bolts, kMatchFoundEnd);
    }
    PlayClip(Window(kUsernamesWindow), kShiftUsernames);
    co_await engine::Wait(1);

    // Step 4: the battle begins.
    ArenaBattle::Registered().Begin();
}

void ArenaControl::ShowGradientCopies(engine::GameObject* lightning_window) {
    MainController* hub = MainController::Instance.get();
    engine::Image* background = hub ? hub->background_gradient_img.get() : nullptr;
    // Leaving here keeps two_gradients_visible as it was and the background switched on; the
    // lightning then plays without gradients of its own.
    if (background == nullptr || lightning_window == nullptr) return;
    engine::GameObject& original = background->gameObject();
    // SetToOriginalGradient reads the background's place from this reference, so it has to be set
    // before the call further down.
    original_gradient_ = original;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    // Pairs each member that will hold a copy with the gradient painted on it, so one loop makes
    // both. The first copy later goes to the first bolt's mask, the second to the second.
    const std::array<std::pair<engine::Ref<engine::GameObject>*, const engine::Gradient*>, 2> copies = {
        {{&background_gradient_clone, &scheme.arena_gradient}, {&background_gradient_clone2_, &scheme.arena_gradient_2}}};
    for (const auto& [copy, gradient] : copies) {
        // Each copy is made under the background's own parent, or without a parent when the
        // background has none.
        engine::GameObject& made = engine::Instantiate(original, original.transform().parent()
                                                                     ? &original.transform().parent()->gameObject()
                                                                     : nullptr);
        *copy = made;
        if (auto* image = made.GetComponent<engine::Image>()) {
            // The copy lets go of the material it shares with the background before its own
            // gradient is assigned.
            image->material = nullptr;
            GradientController::GenerateAndAssignVerticalGradient(*gradient, *image, 128);
        }
    }
    SetToOriginalGradient();
    // With the background off, the arena gradients show only through the copies.
    // HideVideoBackground switches it on again.
    original.SetActive(false);
    engine::GameObject* mask_1 = lightning_window->Find(std::string(kBolts[0]) + kBoltMask);
    engine::GameObject* mask_2 = lightning_window->Find(std::string(kBolts[1]) + kBoltMask);
    // A bolt without a mask leaves null here, and FixedUpdate then leaves that copy in the
    // background's place.
    lightning_mask_ = mask_1 ? &mask_1->transform() : nullptr;
    lightning_mask2 = mask_2 ? &mask_2->transform() : nullptr;
    // Raised last, once copies and masks are in place, because FixedUpdate starts working on them
    // from this flag.
    two_gradients_visible = true;
}

// Reads the snap points' positions, so it works only while those windows stand and can be run once
// for each set of them. When the lightning or either diagonal point is missing, nothing is turned
// or moved.
void ArenaControl::AimBolts(engine::GameObject* lightning_window) {
    engine::GameObject* bottom_left = Window(kSnapBottomLeft);
    engine::GameObject* top_right = Window(kSnapTopRight);
    if (lightning_window == nullptr || bottom_left == nullptr || top_right == nullptr) return;
    glm::vec2 v = glm::vec2(bottom_left->transform().localPosition() - top_right->transform().localPosition());
    // Points that practically coincide give a zero vector, since normalizing would divide by a
    // length of about zero.
    v = glm::length(v) > 0.00001f ? glm::normalize(v) : glm::vec2(0);
    // v runs from top right to bottom left, so both signs are turned to get the upward direction.
    // With bottom left at (-300, -400) and top right at (300, 400), v is (-0.6, -0.8) and
    // atan2(0.8, 0.6) gives about 53.13 degrees. The factor turns radians into degrees.
    const float degrees = std::atan2(-v.y, -v.x) * 57.29578f;
    for (const char* bolt : kBolts) {
        if (engine::GameObject* child = lightning_window->Find(bolt)) {
            // Only the turn about z is replaced; the bolt keeps its own x and y angles.
            glm::vec3 euler = child->transform().localEulerAngles();
            child->transform().SetLocalEulerAngles({euler.x, euler.y, degrees});
        }
    }
    auto* effect = lightning_window->GetComponent<AnimatedLightning>();
    // The corners the bolts fly to move with the lightning, keeping their place on screen.
    const std::pair<const char*, engine::Ref<engine::Transform> AnimatedLightning::*> kept[] = {
        {kSnapBottomRight, &AnimatedLightning::snap_bottom_right}, {kSnapTopLeft, &AnimatedLightning::snap_top_left}};
    for (const auto& [name, field] : kept) {
        if (engine::GameObject* snap = Window(name)) {
            // The move happens even without the effect component, so these two snap points belong
            // to the lightning window either way.
            snap->transform().SetParent(&lightning_window->transform(), true);
            if (effect) effect->*field = &snap->transform();
        }
    }
    if (WindowControl* windows = WindowControl::Instance.get()) {
        // These two served only to give the angle. The other two corners stay, since the effect
        // holds references to their transforms.
        windows->DestroyWindow(kSnapBottomLeft);
        windows->DestroyWindow(kSnapTopRight);
    }
}

// Puts both copies exactly where the background is, taking them out of a bolt's mask if they were
// in one. It can be repeated at will, and FixedUpdate does so on every step while the copies show.
void ArenaControl::SetToOriginalGradient() {
    engine::GameObject* original = original_gradient_.get();
    if (original == nullptr) return;
    engine::Transform& from = original->transform();
    for (engine::GameObject* copy : {background_gradient_clone.get(), background_gradient_clone2_.get()}) {
        if (copy == nullptr) continue;
        engine::Transform& to = copy->transform();
        // The parent comes first, because the local position, rotation and scale set next are
        // relative to it.
        to.SetParent(from.parent(), false);
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        to.SetLocalScale(from.localScale());
        // The index after the background's own draws the copy over it, still below the siblings
        // that follow.
        to.SetSiblingIndex(from.GetSiblingIndex() + 1);
        if (auto* rect = copy->rectTransform()) {
            // Zero offsets lay the copy's edges on its anchors, which undoes the offsets it took
            // on under the mask.
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
        }
    }
}

void ArenaControl::FixedUpdate() {
    if (!two_gradients_visible) return;
    // The copies stay over the background while the moving masks show them where the bolts are.
    SetToOriginalGradient();
    const std::pair<engine::GameObject*, engine::Transform*> into[] = {
        {background_gradient_clone.get(), lightning_mask_.get()}, {background_gradient_clone2_.get(), lightning_mask2.get()}};
    for (const auto& [copy, mask] : into) {
        // The true keeps the copy's place on screen while its parent changes. A copy simply left
        // under the mask would travel with the bolt; going back to the background and in again on
        // each step keeps the picture still while the bolt slides over it.
        if (copy && mask) copy->transform().SetParent(mask, true);
    }
}

// Has two endings. With a battle standing, the round-over screen takes over and later does the
// clearing; without one, everything from the pick to a half-run match start is undone here and the
// menu returns.
void ArenaControl::OpponentLeave() {
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("Game Over"), TranslatedArena("Opponent gave up!"), popup_color::lt_grey,
                              nullptr, "OKAY");
    }
    if (ArenaBattle::Registered().Exists()) {
        // Set before the round-over is asked for, so the battle is already stopped during the 1.25
        // seconds until that screen.
        opponent_left = true;
        ShowRoundOver(1.25f);
        return;
    }
    // The friend left during the pick or the sync. A match start already under
    // way would build the battle after the menu came back: it ends here too.
    StopRoutine(battle_routine_);
    // A match start stopped during its first short wait has made these but not yet reached
    // AimBolts, which would have used them up.
    for (const char* snap : {kSnapBottomLeft, kSnapTopRight, kSnapBottomRight, kSnapTopLeft}) {
        if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow(snap);
    }
    // The true also drops the player's three fighters once the second half of the teardown runs.
    ResetVariablesPart1(true);
    DestroyBattleElements();
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow("Friends - Waiting For Selection");
    if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) friends->EndDelayedShowWaitingForSelection();
    AudioControl* audio = AudioControl::Instance.get();
    // A missing music source counts as silence. Music that is already playing goes on instead of
    // starting over.
    if (audio && !(audio->music_source && audio->music_source->isPlaying())) audio->StartMenuMusic();
    BeginHideFighterPickElementsAnimation(true);
    if (GradientController* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    GoBackToMenu(1.75f);
}

// Ends the match without asking for the round-over screen. The flag stops the battle at once,
// while the clearing waits for the player to answer the popup.
void ArenaControl::EndMatchOnDesync() {
    opponent_left = true;
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("Desync"),
                              TranslatedArena("The two devices no longer agree on the battle. The match has ended."),
                              popup_color::red,
                              [] {
                                  // The popup may be answered much later, so the arena is looked
                                  // up again at that moment instead of being captured. The way
                                  // back to the menu below does not depend on finding it.
                                  if (ArenaControl* arena = ArenaControl::Instance.get()) {
                                      arena->ResetVariablesPart1(true);
                                      arena->DestroyBattleElements();
                                      arena->HideVideoBackground();
                                  }
                                  GoBackToMenu(0);
                              },
                              "OKAY");
    }
}

void ArenaControl::DestroyBattleElements() {
    // Callers need not know whether a battle was built: without one, nothing is destroyed and no
    // clip is played.
    if (!ArenaBattle::Registered().Exists()) return;
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    // The battle area is left out of this list on purpose: destroying it here would cut off the
    // clip played below.
    for (const char* name : {"Arena - Round Over BG", "Arena - Round Over", "Arena - Round Over Bottom Buttons",
                             "Arena - Notifs BG", "Arena - Notifs", kUsernamesWindow, "Arena - Decision Section",
                             "Battle - intro and mod animations", "Battle - attack animations", "Battle - projectiles",
                             "Battle - CONTROLLER", "Battle - Shared", "Battle - 3D Elements"}) {
        windows->DestroyWindow(name);
    }
    // The battle area plays its way out; the next screen destroys it (DestroyRemainingBattleElements).
    PlayClip(Window(kBattleArea), kHideBattleArea);
}

// ---------------------------------------------------------------------------
// What the match start looks up in the shipped pack.

ZORBEL_ASSET_CONTRACT(ArenaMatchStart) {
    // The contract uses the same constants as the code above, so a renamed window or clip changes
    // in both places together. A new lookup in the match start needs its entry here as well.
    contract.Window(ArenaControl::kSearchWindow, {.children = {{kSearchText, "Text"}}});
    for (const char* snap : {kSnapBottomLeft, kSnapTopRight, kSnapBottomRight, kSnapTopLeft}) contract.Window(snap);
    AssetContract::Lookups lightning{.children = {{"Text", "Text"}},
                                     .components = {"AnimatedLightning"},
                                     .clips = {kMatchFound, kMatchFoundEnd}};
    // Adds one mask path for each bolt, built the same way ShowGradientCopies builds it.
    for (const char* bolt : kBolts) lightning.children.push_back({std::string(bolt) + kBoltMask, ""});
    contract.Window(kLightningWindow, lightning);
    contract.Window(kUsernamesWindow, {.components = {"ArenaUsernamesAnimation"}, .clips = {kShowUsernames, kShiftUsernames}});
    contract.Window(kBattleArea, {.clips = {kHideBattleArea}});
    // The sound is declared through its key, while PlaySFX takes the plain name.
    contract.Asset(ResourceControl::SoundKey(kStartSound));
}

}  // namespace zorbel
