// The combination's result on the hub: the creature shown with its colours,
// its reveal clip and its journal entry; the result screen's exits; and the
// way back to the dad pick when a result cannot be made.
#include "core/ResultControl.h"

#include "battle/rules/ShinyKind.h"
#include "content/ContentControl.h"
#include "content/DownloadReceivers.h"
#include "content/VideoDriverNew.h"
#include "core/AnimalAnimationCommands.h"
#include "core/BreedControl.h"
#include "core/InfoPanelText.h"
#include "core/MainController.h"
#include "core/MenuNavigation.h"
#include "core/RestartClip.h"
#include "core/ResultEvents.h"
#include "core/ResultStats.h"
#include "core/SavedGridControl.h"
#include "core/ShinyDraw.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/DateTime.h"
#include "engine/text/Numbers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorUtils.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/MaskUtil.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/SavePrefs.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ShinyLook.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <array>

namespace zorbel {

namespace {

// Clips are found by these exact strings, spelling included, so a name changed here must change on
// the clip too. The ResultScreen contract near the end of the file uses the same constants.
constexpr const char* kShowResult = "Animal Graphics - Show Reult";
constexpr const char* kShowResultTablet = "Animal Graphics - Show Reult (tablet)";
constexpr const char* kBackToBreeder = "Animal Graphics - Back To Breeder";
constexpr const char* kBackToBreederTablet = "Animal Graphics - Back To Breeder (tablet)";
constexpr const char* kCreateMoreAppear = "Create More Button Appear";
constexpr const char* kHideStars = "Hide Stars GUI";
constexpr const char* kHideSound = "Whoosh 13";
// The bottom buttons' parts tinted with the creature's colour.
constexpr std::array<const char*, 2> kAccentIcons = {"Battle_stats/icon", "Create More/icon"};
constexpr const char* kSaveLabel = "Save/Text";

void PlayHeaderClip(const BreedControl& breed, const std::string& clip) {
    // The clip belongs to the parent of the name object. Without a name object the null goes to
    // RestartClip, which then does nothing.
    RestartClip(breed.animal_name ? breed.animal_name->gameObject().parent() : nullptr, clip);
}

// The creature's two colours when its stats carry none that parse: the ends
// of the scheme's dad-pick background, which every scheme has.
void DefaultResultColors(engine::Color& first, engine::Color& second) {
    const engine::Gradient& fallback = ColorSchemeControl::Current().dad_gradient;
    first = fallback.Evaluate(0);
    second = fallback.Evaluate(1);
}

}  // namespace

void ResultControl::Reflect(engine::TypeBuilder<ResultControl>& type) {
    ReflectInfoBar(type);
    // Members are registered under string names, which do not follow when the C++ member is
    // renamed.
    type.Field("result_animal", &ResultControl::result_animal)
        .Field("create_more_bottom_buttons", &ResultControl::create_more_bottom_buttons)
        .Field("breed_result_graphic", &ResultControl::breed_result_graphic)
        .Field("breed_result_graphic_tablet", &ResultControl::breed_result_graphic_tablet)
        .Field("result_mask", &ResultControl::result_mask)
        .Field("result_mask_tablet", &ResultControl::result_mask_tablet)
        .Method("PressBattleStats", &ResultControl::PressBattleStats)
        .Method("PressCreateMore", &ResultControl::PressCreateMore)
        .Method("PressBackToMenu", &ResultControl::PressBackToMenu)
        .Method("ShowCreateMoreButtons", &ResultControl::ShowCreateMoreButtons);
}

std::string ResultControl::GetResultData(const std::string& key) const { return result_data.Get(key, "???"); }

void ResultControl::PressBattleStats() {
    if (auto* popups = PopupController::Instance.get()) popups->ShowBattleStats(result_data);
}

int32_t ResultControl::GetGradePoints(const std::string& grade_name) const {
    const std::string* value = result_data.Find(grade_name);
    return value ? GradePoints(*value) : 0;
}

engine::Status ResultControl::LoadResultColorScheme(const std::string& colors_str) {
    if (colors_str.empty()) return {};
    return ColorUtils::LoadTwoColors(colors_str, result_color_A, result_color_B);
}

// ---------------------------------------------------------------------------
// Showing the result.

engine::Status ResultControl::Inject() {
    MainController& hub = *MainController::Instance;
    BreedControl& breed = *BreedControl::Instance;
    // The recent results keep the stats as downloaded, so a repeat of the
    // pair is dated and ordered anew by the Inject of its own reveal.
    const CreatureStats downloaded = result_data;
    ResultInjection injection;
    injection.kind = hub.shiny_type;
    // A regular creature gets no label; the other kinds carry the translated word for their kind.
    if (hub.shiny_type != draw_type::regular) {
        injection.label = Translated(TranslatedShiny(std::string(ShinyWord(hub.shiny_type))));
    }
    injection.date_saved = engine::FormatGeneral(engine::Time::LocalNowDateTime());
    injection.animal_a = breed.dad_animal_selected;
    injection.animal_b = breed.mom_animal_selected;
    // A failure returns from here, so stats that could not be completed are not followed by the
    // caching below. The cache gets the copy taken before this call, without the date and parents
    // added here.
    ZORBEL_TRY(InjectResultStats(result_data, injection));
    if (auto* content = ContentControl::Instance.get()) content->TryCacheForShinyHunters(downloaded);
    return {};
}

// Shows the creature in steps that build on each other: the stats are completed first, then the
// kind is read from them, the kind selects the colours, and the colours feed the background. The
// journal entry comes last. It expects the picture and stats to be in result_spr_ and result_data
// already.
void ResultControl::ShowResult() {
    BreedControl& breed = *BreedControl::Instance;
    breed.breeder_state = breeder_state_t::show_results;
    // The download side let only a whole star count from 1 to 22 through.
    const int32_t stars = engine::ParseInt32(result_data.Get("Stars")).value_or(0);
    // A failure is only logged; the reveal goes on with whatever the stats hold.
    if (engine::Status injected = Inject(); !injected) {
        LogError("ERROR: ShowResult could not complete the stats: " + injected.error().message);
    }
    // Read after Inject, which completes the kind in the stats. The kind also names the stat that
    // holds the colour pair, so creatures of different kinds can take their colours from different
    // keys.
    const ShinyKind& kind = ShinyKindOf(result_data.Get("Shiny"));
    if (engine::Status loaded = LoadResultColorScheme(result_data.Get(std::string(kind.colour_scheme))); !loaded) {
        // The reveal goes on in the scheme's colours.
        LogError(loaded.error().message);
        // Both colours are replaced together, so no half of an earlier creature's pair stays on
        // screen.
        DefaultResultColors(result_color_A, result_color_B);
    }
    // The guaranteed golden is spent only once it is on screen.
    if (kind.kind == draw_type::golden && engine::Prefs().GetInt("got_first_shiny", 0) == 0) {
        // Written once: after the first golden the stored 1 makes the test above fail, and later
        // goldens cause no further save here.
        engine::Prefs().SetInt("got_first_shiny", 1);
        SavePrefs("the settings");
    }
    if (result_animal) {
        result_animal->gameObject().SetActive(true);
        result_animal->sprite = result_spr_;
        const auto shiny = ShinyToMaterial(result_data.Get("Shiny"), false);
        // The image gets a material object of its own, copied from the one looked up. A kind
        // without a material sets null, which also removes the material of the creature shown
        // before.
        result_animal->material = shiny ? std::make_shared<engine::Material>(*shiny) : nullptr;
    }
    if (auto* videos = VideoDriverNew::Instance.get()) videos->PlayVideoResultAnimal();
    PlayHeaderClip(breed, "Animal Name - Disappear");
    const std::string clip = ScreenResolutionUtils::is_tablet() ? kShowResultTablet : kShowResult;
    engine::Animation* transitions = breed.switch_breed_states_animation.get();
    // Both a missing Animation and an Animation without this clip lead to the fallback below, so
    // the header and stars still appear.
    if (transitions && transitions->GetClip(clip)) {
        transitions->Stop();
        transitions->Play(clip);
    } else if (AnimalAnimationCommands* reveal = breed.animal_animation_commands.get()) {
        // Without the clip its two events come at once.
        reveal->ShowHeaderOnResult();
        reveal->ShowStars();
    }
    if (auto* gradients = GradientController::Instance.get()) {
        // The two colours are settled by now, either from the stats or from the scheme.
        gradients->SetTargetGradient(GradientController::GetGradientFromColors(result_color_A, result_color_B), 1, true);
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlayRevealSfx();
    // The parents are the current dad and mom picks, and the star count is 0 if its text did not
    // parse. Without a picture the entry is made with a null texture.
    KeepResult(breed.dad_animal_selected, breed.mom_animal_selected, JournalName(result_data.Get("Name")), stars,
               result_spr_ ? result_spr_->texture() : nullptr);
}

// ---------------------------------------------------------------------------
// A result that cannot be made.

void ResultControl::ResultCouldNotBeMade() {
    // Called through ResultNotMade when the downloads are given up. The running reveal and
    // transition are stopped first, then the fields of the failed result are reset, so the next
    // combination does not start with its stats or picture. The return to the dad pick waits until
    // the player closes the notice.
    MainController& hub = *MainController::Instance;
    BreedControl& breed = *BreedControl::Instance;
    if (AnimalAnimationCommands* reveal = breed.animal_animation_commands.get()) reveal->StopMakeThemWait();
    if (engine::Animation* transitions = breed.switch_breed_states_animation.get()) transitions->Stop();
    // Moving the background on ends the fuse cycle.
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientDad(1);
    breed.breeder_state = breeder_state_t::none;
    // Left true, this would let the next combination count as complete before its own files are
    // in.
    all_result_files_received = false;
    result_data = CreatureStats{};
    result_spr_ = nullptr;
    result_mini_spr_bytes.clear();
    hub.shiny_type = draw_type::regular;
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    auto* popups = PopupController::Instance.get();
    if (!popups) return;
    popups->ShowPopupOkay(Translated("ERROR"), Translated("We could not make this creature right now. Please try again!"),
                          PopupController::popup_color::undefined, [] {
                              // The controller is looked up again because the button may be
                              // pressed long after this method has returned, when the scene may
                              // have changed. For the same reason the callback captures nothing.
                              BreedControl* combining = BreedControl::Instance.get();
                              if (!combining) return;
                              // The object is asked for only when the reference is set; otherwise
                              // RestartClip receives null and the screen change below still
                              // happens.
                              RestartClip(combining->switch_breed_states_animation
                                              ? &combining->switch_breed_states_animation->gameObject()
                                              : nullptr,
                                          ScreenResolutionUtils::is_tablet() ? kBackToBreederTablet : kBackToBreeder);
                              combining->GoToDadScreen(0);
                          },
                          "OKAY");
}

// ---------------------------------------------------------------------------
// The result screen's exits.

void ResultControl::ShowCreateMoreButtons() {
    BreedControl& breed = *BreedControl::Instance;
    // These buttons belong to a fresh result. When the hub already shows saved creatures, a call
    // that comes late leaves them hidden.
    if (ShowsSavedCreatures(breed.breeder_state)) return;
    engine::GameObject* buttons = create_more_bottom_buttons.get();
    if (!buttons) return;
    buttons->SetActive(true);
    auto* group = buttons->GetComponent<engine::CanvasGroup>();
    // Starts the group fully transparent, so the buttons are not seen at full strength before the
    // appear clip takes over.
    if (group) group->alpha = 0;
    RestartClip(buttons, kCreateMoreAppear);
    // The tint is worked out once from the first of the creature's two colours, with a fixed cyan
    // as the reference, so the icons and the label match.
    const engine::Color accent = ColorUtils::MatchDarkness(result_color_A, {0.23f, 0.8f, 0.89f, 1});
    for (const char* path : kAccentIcons) {
        // A part that is not found, or that lacks its Image, is passed over and the others are
        // still tinted.
        if (engine::GameObject* icon = buttons->Find(path)) {
            if (auto* image = icon->GetComponent<engine::Image>()) image->color = accent;
        }
    }
    if (engine::GameObject* label = buttons->Find(kSaveLabel)) {
        if (auto* text = label->GetComponent<engine::Text>()) text->color = accent;
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        // The position and height are set before ReArrange, which lays out the named group.
        lines->OverwriteTopPositionAndMiddleHeight(46, 6.5f);
        lines->ReArrange("ReArrangeCreateMoreButtons");
    }
}

void ResultControl::PressCreateMore() {
    BreedControl& breed = *BreedControl::Instance;
    const auto* popups = PopupController::Instance.get();
    // While a popup is open the press is ignored. Without a popup controller nothing can be open,
    // so the press goes through.
    if (popups && popups->curr_popup != PopupController::popup::none) return;
    // Comes before HideCreateMore because that call empties result_data and sets the kind back to
    // regular; anything that needs the creature has to run before it.
    FollowResultExit();
    HideCreateMore();
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientDad(1);
    breed.GoToDadScreen(0.9f);
}

void ResultControl::PressBackToMenu() {
    // The same order as in PressCreateMore: the exit is followed while the result is still held,
    // then the screen is cleared. Only the background and the destination differ.
    FollowResultExit();
    HideCreateMore();
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    GoBackToMenu(0.8f);
}

// The clearing shared by both exits. It takes the result off the screen, empties the fields the
// downloads fill, and resets the flags that other controllers hold about this result. The hub, the
// saved grid and the breed controller must all exist when it is called. A new field that belongs
// to one result should be reset here as well.
void ResultControl::HideCreateMore() {
    MainController& hub = *MainController::Instance;
    SavedGridControl& saved_grid = *SavedGridControl::Instance;
    BreedControl& breed = *BreedControl::Instance;
    if (create_more_bottom_buttons) create_more_bottom_buttons->SetActive(false);
    RestartClip(breed.switch_breed_states_animation ? &breed.switch_breed_states_animation->gameObject() : nullptr,
           ScreenResolutionUtils::is_tablet() ? kBackToBreederTablet : kBackToBreeder);
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX(kHideSound, 1, 1, 0);
    AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    if (reveal) reveal->HideVariousParticles();
    PlayHeaderClip(breed, "Animal Name - Disappear");
    HideAndResetInfobar();
    // The next combination starts clean: nothing of this result is kept or awaited.
    result_data = CreatureStats{};
    result_spr_ = nullptr;
    result_mini_spr_bytes.clear();
    result_translated_text_raw.clear();
    hub.shiny_type = draw_type::regular;
    all_result_files_received = false;
    // This flag lives on the saved grid, so clearing the result's own fields does not touch it;
    // left set, it would carry over to the next creature.
    saved_grid.already_pressed_save = false;
    // The queue fills the very fields emptied above, through ResultFilesToFill, so requests of the
    // old result must not go on into the next one.
    if (auto* content = ContentControl::Instance.get()) content->ClearResultRequests();
    if (reveal) {
        // Left true, the next ResultFilesReceived would call ShowResult at once, without waiting
        // for the new reveal.
        reveal->show_result_on_received = false;
        reveal->StopAnimateStars();
        if (reveal->stars_anm) RestartClip(reveal->stars_anm.get(), kHideStars);
    }
    // ShowResult switches the picture on again for the next creature.
    if (result_animal) result_animal->gameObject().SetActive(false);
    // The stars are destroyed later, in a routine, so the hide clip started above still has them
    // to move.
    StartRoutine(DelayedDestroyStars());
}

engine::Routine ResultControl::DelayedDestroyStars() {
    BreedControl& breed = *BreedControl::Instance;
    co_await engine::Wait(0.8f);
    // Fetched after the wait, so a reveal that has gone away in the meantime ends the routine
    // here.
    AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    if (!reveal) co_return;
    // The row is hidden before its stars are destroyed, so their removal is not seen.
    if (reveal->stars_parent) reveal->stars_parent->SetActive(false);
    reveal->DestroyStars();
}

// ---------------------------------------------------------------------------
// What the result screen looks up in the shipped scene and pack.

ZORBEL_ASSET_CONTRACT(ResultScreen) {
    // States what this screen needs from the scene and the pack. It reads both controllers
    // directly, so it has to run with the game scene's objects in place.
    const ResultControl& result = *ResultControl::Instance;
    const BreedControl& breed = *BreedControl::Instance;
    contract.Reference("ResultControl.result_animal", result.result_animal);
    contract.Reference("ResultControl.breed_result_graphic", result.breed_result_graphic);
    contract.Reference("ResultControl.breed_result_graphic_tablet", result.breed_result_graphic_tablet);
    contract.Reference("ResultControl.result_mask", result.result_mask);
    contract.Reference("ResultControl.result_mask_tablet", result.result_mask_tablet);
    // The four transition clips can only be listed against an existing Animation; both layouts are
    // listed, whichever the device uses.
    if (const engine::Animation* transitions = breed.switch_breed_states_animation.get()) {
        contract.Object("the transition clips' object", &transitions->gameObject(),
                        {.clips = {kShowResult, kShowResultTablet, kBackToBreeder, kBackToBreederTablet}});
    }
    // Built from the constants ShowCreateMoreButtons looks up, so a new accent icon added to the
    // array is covered here without further change.
    AssetContract::Lookups buttons{.components = {"CanvasGroup"}, .clips = {kCreateMoreAppear}};
    for (const char* icon : kAccentIcons) buttons.children.push_back({icon, "Image"});
    buttons.children.push_back({kSaveLabel, "Text"});
    contract.Object("ResultControl.create_more_bottom_buttons", result.create_more_bottom_buttons.get(), buttons);
    if (const AnimalAnimationCommands* reveal = breed.animal_animation_commands.get()) {
        // The clip HideCreateMore plays on the star row.
        contract.Object("the star row", reveal->stars_anm.get(), {.clips = {kHideStars}});
    }
    contract.Asset(ResourceControl::SoundKey(kHideSound));
}

// ---------------------------------------------------------------------------
// The big result picture's mask.

void ResultControl::AssignAnimalGraphicsMask() {
    constexpr int kMaskSize = 1024;
    if (ScreenResolutionUtils::is_tablet()) {
        // Each layout has its own flag, so a change of layout still builds the other mask once,
        // and repeated calls cost nothing. If the image is missing the flag stays false and a
        // later call tries again.
        if (tablet_mask_set || !result_mask_tablet) return;
        // The tablet layout gets a full circle, while the phone layout below gets a half circle of
        // the same size.
        result_mask_tablet->sprite = MaskUtil::CreateFullCircleMask(kMaskSize, engine::FilterMode::Point, 1);
        tablet_mask_set = true;
    } else {
        if (regular_mask_set || !result_mask) return;
        result_mask->sprite = MaskUtil::CreateHalfCircleMask(kMaskSize, engine::FilterMode::Point);
        regular_mask_set = true;
    }
}

namespace {

// The content queue fills the creature on show as the result's files come in.
std::optional<CreatureFiles> ResultFilesToFill() {
    ResultControl* result = ResultControl::Instance.get();
    // Without the hub or the result screen there is nothing to fill, and the empty optional says
    // so.
    if (!MainController::Instance || !result) return std::nullopt;
    return CreatureFiles{result->result_spr_, result->result_mini_spr_bytes, result->result_data,
                         result->result_translated_text_raw};
}

// Whichever comes last, the reveal's wait or the last file, shows the result.
void ResultFilesReceived() {
    ResultControl* result = ResultControl::Instance.get();
    if (!result) return;
    // Set even when the reveal is still waiting, so that whoever finishes last can see that the
    // files are in.
    result->all_result_files_received = true;
    BreedControl* breed = BreedControl::Instance.get();
    AnimalAnimationCommands* reveal = breed ? breed->animal_animation_commands.get() : nullptr;
    // True only when the reveal's wait ended before the files came. In the other order this
    // function just leaves the flag set above and shows nothing.
    if (reveal && reveal->show_result_on_received) {
        // Cleared before the call, so a second notice for the same result does not show it twice.
        reveal->show_result_on_received = false;
        result->ShowResult();
    }
}

void ResultNotMade() {
    ResultControl* result = ResultControl::Instance.get();
    // The hub is tested here because ResultCouldNotBeMade uses it without a check of its own.
    if (MainController::Instance && result) result->ResultCouldNotBeMade();
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ResultControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::ResultControl);
// Ties the three functions above to the stages of a download: where the files go, what happens
// when all are in, and what happens when the result is given up. They sit in an unnamed namespace,
// so these registrations are how they are reached from outside this source.
ZORBEL_TAKES_DOWNLOADS(result_files, &zorbel::ResultFilesToFill);
ZORBEL_TAKES_DOWNLOADS(result_received, &zorbel::ResultFilesReceived);
ZORBEL_TAKES_DOWNLOADS(result_abandoned, &zorbel::ResultNotMade);
