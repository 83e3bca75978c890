/*
 * Runs the shuffle button shown on the parent picks and the re-roll behind it. The button is
 * created or refreshed through one named window, which is looked up afresh on each use, and its
 * colours follow the breeder state held by BreedControl. A press goes to Shuffle, which moves that
 * shared state back to the dad pick, resets the picture, header and gradient to match, and then
 * has BreedControl load and show another roster. The order inside Shuffle matters, because the
 * redraw reads the state just set.
 */
#include "menus/ShuffleTokenControl.h"

#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "core/PickScreenButtons.h"
#include "core/RewardTokens.h"
#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ResourceControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/AchievementsControl.h"

namespace zorbel {
namespace {

// Gives null both without a window controller and while the button is not on screen, so callers
// need one test for the two cases.
engine::GameObject* ButtonWindow() {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(ShuffleTokenControl::button_window).get() : nullptr;
}

engine::Image* ImageAt(engine::GameObject& window, const char* path) {
    engine::GameObject* object = window.Find(path);
    return object ? object->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

// The strings are the names these methods are reached by, so renaming a method means deciding
// about its string too.
void ShuffleTokenControl::Reflect(engine::TypeBuilder<ShuffleTokenControl>& type) {
    type.Method("PressShuffleButton", &ShuffleTokenControl::PressShuffleButton)
        .Method("Shuffle", &ShuffleTokenControl::Shuffle);
}

void ShuffleTokenControl::Init() {
    auto& prefs = engine::Prefs();
    // The flag, not the count, decides whether the grant is due, so a count that has dropped to 0
    // is not filled up again on a later start.
    if (prefs.GetInt("got_free_shuffle_tokens", 0) != 0) return;
    prefs.SetInt(kRefreshTokensKey, 2);
    prefs.SetInt("got_free_shuffle_tokens", 1);
}

void ShuffleTokenControl::CreateShuffleButton() {
    if (auto* achievements = AchievementsControl::Instance.get()) {
        using Tier = Achievement::difficulty_tier;
        // Both checks come before the early returns below, so a due grant is paid even when the
        // button cannot be shown. A flag of 1 marks a tier as paid.
        if (engine::Prefs().GetInt(TierOf(Tier::easy).reward->flag, 0) != 1) achievements->CheckEasyAchievementsComplete(false);
        if (engine::Prefs().GetInt(TierOf(Tier::medium).reward->flag, 0) != 1) {
            achievements->CheckMediumAchievementsComplete(false);
        }
    }
    auto* windows = WindowControl::Instance.get();
    if (!windows) return;
    // The picks can call this repeatedly; an existing window is kept and only recoloured, and the
    // debug lines are rearranged only for a new one.
    if (!ButtonWindow()) {
        windows->CreateWindow(button_window, WindowControl::window_positioning::right_before_popup);
        if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeShuffleButton");
    }
    // Looked up again because the window may have been created just above; it is null if that
    // failed.
    engine::GameObject* window = ButtonWindow();
    if (!window) return;
    if (engine::Image* disc = ImageAt(*window, "button/bg")) disc->color = ColorSchemeControl::Current().breed_circle_col;
    RedrawShuffleButtonCount(true);
}

// The label is set on every call, whatever the argument. Icon and badge change only when recolor
// is true and the breeder is at the dad or mom pick; in other states they keep their last look.
void ShuffleTokenControl::RedrawShuffleButtonCount(bool recolor) {
    engine::GameObject* window = ButtonWindow();
    if (!window) return;
    if (engine::GameObject* label = window->Find("button/count/text")) {
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText("∞");
    }
    const BreedControl* breed = BreedControl::Instance.get();
    if (!recolor || !breed) return;
    const bool dad = breed->breeder_state == breeder_state_t::pick_a_dad;
    if (!dad && breed->breeder_state != breeder_state_t::pick_a_mom) return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    if (engine::Image* icon = ImageAt(*window, "button/icon")) icon->color = dad ? scheme.next_buttons_dad : scheme.next_buttons_mom;
    if (engine::Image* badge = ImageAt(*window, "button/count")) {
        badge->sprite = dad ? breed->sprite_locked_dad : breed->sprite_locked_mom;
        // Drawn in white so that the dad or mom sprite shows its own colours rather than a tint
        // left from before.
        badge->color = engine::Color::white();
    }
}

void ShuffleTokenControl::PressShuffleButton() { Shuffle(); }

// Empties the dad's picture and puts it back where the dad pick shows it.
static void ResetDadPicture(BreedControl& breed) {
    if (engine::Image* dad = breed.dad_animal_.get()) {
        dad->sprite = breed.spr_no_animal_set;
        dad->material = nullptr;
    }
    engine::GameObject* graphic = breed.breed_dad_graphic_.get();
    if (!graphic) return;
    // Position and scale are restored by hand before the show clip starts, since earlier movement
    // may have left the graphic elsewhere. Stopping first ends a clip that is still running.
    graphic->transform().SetLocalPosition({breed.dad_graphic_start_position_.x, breed.dad_graphic_start_position_.y, 0});
    graphic->transform().SetLocalScale({1, 1, 1});
    if (auto* animation = graphic->GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("Animal Graphic - Show");
    }
}

// Works from either pick and ends on the dad pick. Without a BreedControl nothing happens, not
// even the sound. The old selection and countdown are dealt with first, then state and visuals,
// then the roster and its buttons.
void ShuffleTokenControl::Shuffle() {
    BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    // The factor is drawn anew between 0.9 and 1.1 on each shuffle, so repeated presses do not
    // sound identical.
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("shuffle", engine::Random::Range(0.9f, 1.1f), 1, 0);
    breed->DeselectCurrButton();
    breed->RestartCountdown();
    // A roster expiry the countdown flagged already must not change the roster a second time.
    if (auto* content = ContentControl::Instance.get()) {
        content->needs_to_check_version = false;
        content->needs_to_change_roster = false;
    }

    // Already at the dad pick, the button wears the dad colours, so only its label is refreshed.
    if (breed->breeder_state == breeder_state_t::pick_a_dad) {
        RedrawShuffleButtonCount(false);
    } else if (breed->breeder_state == breeder_state_t::pick_a_mom) {
        // The state must change before RedrawShuffleButtonCount(true), which reads it to choose
        // colours; the other way round the button would keep the mom's look on the dad pick.
        breed->breeder_state = breeder_state_t::pick_a_dad;
        breed->dad_animal_selected.clear();
        breed->RecolorAllButtons(breed->sprite_locked_dad);
        RedrawShuffleButtonCount(true);
        if (breed->breed_mom_graphic) breed->breed_mom_graphic->SetActive(false);
    }

    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    if (auto* gradients = GradientController::Instance.get()) {
        // The flash colours are assigned at once and the dad gradient is set as the target after
        // them, so the background flashes and then settles.
        gradients->InstantAssignGradient(scheme.legacy_flash_1);
        gradients->SetTargetGradient(scheme.dad_gradient, 1, true);
    }
    ResetDadPicture(*breed);

    const engine::Color header = breed->GetHeaderCol(ScreenResolutionUtils::is_tablet()
                                                       ? header_text_col_t::white_header_text
                                                       : header_text_col_t::dark_header_text);
    breed->SetOverheadText(Translated("PICK A DAD"), header);
    breed->SetOverheadSubtext("", header);

    // The roster is changed before the animals are randomized and the buttons reset, so those
    // steps work with the new roster.
    breed->LoadNextRoster();
    breed->RandomizeAnimals(breeder_state_t::pick_a_dad);
    breed->ResetBreedButtons();
    breed->BlobbleAllButtons();

    if (auto* windows = WindowControl::Instance.get()) {
        // At most one of the two windows is removed, the plain one taking precedence. This has to
        // come before CreateNextButton, or a new button under either name would be destroyed
        // straight away.
        if (windows->GetWindow("Breed - Next")) {
            windows->DestroyWindow("Breed - Next");
        } else if (windows->GetWindow("Breed - Next w back")) {
            windows->DestroyWindow("Breed - Next w back");
        }
    }
    breed->CreateNextButton();
}

// These paths and the clip name repeat the strings used in the lookups above; a change to one has
// to be made in both places.
ZORBEL_ASSET_CONTRACT(ShuffleButton) {
    contract.Window(ShuffleTokenControl::button_window,
                    {.children = {{"button", "Button"}, {"button/bg", "Image"}, {"button/icon", "Image"},
                                  {"button/count", "Image"}, {"button/count/text", "Text"}}});
    contract.Object("the dad picture", BreedControl::Instance->breed_dad_graphic_.get(), {.clips = {"Animal Graphic - Show"}});
    contract.Asset(ResourceControl::SoundKey("shuffle"));
}

namespace {

// A plain function for the registration below, which takes a function pointer. The instance is
// fetched at call time, so nothing happens while there is none.
void ShowShuffleButton() {
    if (auto* tokens = ShuffleTokenControl::Instance.get()) tokens->CreateShuffleButton();
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ShuffleTokenControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::ShuffleTokenControl);
ZORBEL_SHOWS_ON_THE_PICKS(&zorbel::ShowShuffleButton);
