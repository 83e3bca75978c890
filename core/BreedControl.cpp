// The combining screen: the dad and mom picks over the shared animal grid,
// the NEXT button and its refusals, the cancels, and the way to the fuse
// screen; the header text service every screen uses; the grid as a whole.
#include "core/BreedControl.h"

#include "content/ContentControl.h"
#include "content/VideoDriverNew.h"
#include "core/AnimalAnimationCommands.h"
#include "core/AnimalGridOrder.h"
#include "core/Blobblable.h"
#include "core/BreedButton.h"
#include "core/BreedGridLayout.h"
#include "core/MenuNavigation.h"
#include "core/NoAnimalPicture.h"
#include "core/PickScreenButtons.h"
#include "core/RewardTokens.h"
#include "core/Roster.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedGridControl.h"
#include "core/VersionCheckControl.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/RichText.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// There are two NEXT windows: this one for a player who has never fused, and the one with a back
// button for later fusions. NotFirstFusion decides which is created and looked up. The names are
// also checked by the asset contract at the end of the file.
constexpr const char* kNextWindow = "Breed - Next";
constexpr const char* kNextWithBackWindow = "Breed - Next w back";
constexpr const char* kShuffleWindow = "Breed - Shuffle Button";
// PlayTransition compares clip names with these constants to choose what to run when the clip is
// missing, so callers must pass the constants and not a spelling of their own.
constexpr const char* kSwapToMom = "Animal Graphics - Swap to Mom";
constexpr const char* kCancelMom = "Animal Graphics - Cancel Mom";
constexpr const char* kCancelDad = "Animal Graphics - Cancel Dad";
constexpr const char* kResultV1 = "Animal Graphics - Result V1";
constexpr const char* kResultV1Tablet = "Animal Graphics - Result V1 (tablet)";
const engine::Color kHeaderGrey{0.18f, 0.18f, 0.18f, 1};
// GetHeaderCol returns this for a value that is neither of its two header colours, so a bad cast
// shows up on screen at once.
const engine::Color kMagenta{1, 0, 1, 1};
constexpr float kPickImageSize = 750;

// Phones get the dark grey and tablets white. The pick headers ask here each time instead of
// storing a colour.
engine::Color PhoneOrTabletHeader() {
    return ScreenResolutionUtils::is_tablet() ? engine::Color::white() : kHeaderGrey;
}

// A null object, or one without an Animation, is passed over quietly, so callers can hand in the
// result of a lookup unchecked. Whatever the object was playing is stopped before the new clip
// starts.
void PlayClip(engine::GameObject* object, const std::string& clip) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play(clip);
    }
}

// The plate is found as the parent of the header's text object, so moving the text to another
// parent in the scene changes what is shown, hidden and animated as the header. The result is null
// when the text is not set.
engine::GameObject* HeaderPlate(const engine::Ref<engine::Text>& first_line) {
    return first_line ? first_line->gameObject().parent() : nullptr;
}

WindowControl* Windows() { return WindowControl::Instance.get(); }

// Null means that there is no window control or that the window is not up. CreateNextButton relies
// on this to avoid creating a window twice.
engine::GameObject* LiveWindow(const char* name) {
    WindowControl* windows = Windows();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

}  // namespace

// Each string is the name by which a member is known outside the C++ code. Renaming a member is
// harmless as long as its string stays. The two TransitionComplete methods must stay bound because
// the transition clips' events hand over through them.
void BreedControl::Reflect(engine::TypeBuilder<BreedControl>& type) {
    type.Field("breed_dad_graphic_", &BreedControl::breed_dad_graphic_)
        .Field("breed_mom_graphic", &BreedControl::breed_mom_graphic)
        .Field("dad_animal_", &BreedControl::dad_animal_)
        .Field("mom_animal", &BreedControl::mom_animal)
        .Field("loading_dad_spinner", &BreedControl::loading_dad_spinner)
        .Field("loading_saved_spinner", &BreedControl::loading_saved_spinner)
        .Field("loading_mom_spinner", &BreedControl::loading_mom_spinner)
        .Field("spr_no_animal_set", &BreedControl::spr_no_animal_set)
        .Field("bg_circle", &BreedControl::bg_circle)
        .Field("switch_breed_states_animation", &BreedControl::switch_breed_states_animation)
        .Field("animal_name", &BreedControl::animal_name)
        .Field("animal_name2", &BreedControl::animal_name2)
        .Field("animal_name_bg", &BreedControl::animal_name_bg)
        .Field("animal_name_bg2", &BreedControl::animal_name_bg2)
        .Field("breed_scroll_region", &BreedControl::breed_scroll_region)
        .Field("breed_buttons_parent", &BreedControl::breed_buttons_parent)
        .Field("breed_buttons_mask", &BreedControl::breed_buttons_mask)
        .Field("animal_animation_commands", &BreedControl::animal_animation_commands)
        .Field("mask_fade_upper", &BreedControl::mask_fade_upper)
        .Field("mask_fade_lower", &BreedControl::mask_fade_lower)
        .Field("sprite_locked_dad", &BreedControl::sprite_locked_dad)
        .Field("sprite_locked_mom", &BreedControl::sprite_locked_mom)
        .Field("breed_button_bg_white", &BreedControl::breed_button_bg_white)
        .Field("breed_button_bg_fighter_selected", &BreedControl::breed_button_bg_fighter_selected)
        .Method("PressNext", &BreedControl::PressNext)
        .Method("PressCancelOnPickMom", &BreedControl::PressCancelOnPickMom)
        .Method("GoToDadScreen", &BreedControl::GoToDadScreen)
        .Method("ShowCountdownSubtext", &BreedControl::ShowCountdownSubtext)
        .Method("Shuffle", &BreedControl::Shuffle)
        .Method("PressMediaRefresh", &BreedControl::PressMediaRefresh)
        .Method("MomToDadTransitionComplete", &BreedControl::MomToDadTransitionComplete)
        .Method("MomCancelTransitionComplete", &BreedControl::MomCancelTransitionComplete);
}

// ---------------------------------------------------------------------------
// Set-up.

void BreedControl::InitBreeder() {
    LoadAllAnimals();
    TryLoadNextRoster();
    RestartCountdown();
    // The resting positions are read here, before any transition clip can move the objects.
    // EnterDadScreen puts both objects back to them on each visit.
    if (bg_circle) bg_circle_start_pos = bg_circle->transform().localPosition();
    if (breed_dad_graphic_) dad_graphic_start_position_ = breed_dad_graphic_->transform().localPosition();
    // The grid stays hidden, and its scrolling off, until ShowPickGrid turns both on.
    if (breed_buttons_parent) breed_buttons_parent->SetActive(false);
    if (ScrollRegion* grid = breed_scroll_region.get()) {
        grid->Initialize();
        // The scroll region asks for extra height by row, while RowHasLevelShowing takes button
        // indices. Row 2 becomes 8, 9, 10 and 11. Both sides count on four cells in a row. The
        // lambda holds this object, so the object has to outlive the region's use of it.
        grid->extra_row_spacing = [this](int32_t row) {
            return RowHasLevelShowing(4 * row, 4 * row + 1, 4 * row + 2, 4 * row + 3) ? static_cast<float>(level_row_spacing)
                                                                                   : 0.0f;
        };
        grid->CreateDynamicNibs();
        grid->DisableScroll();
    }
}

// Plays one of the screen's transition clips, whose events hand over to the
// next pick; a clip the pack lacks hands over at once.
static void PlayTransition(BreedControl& breed, const std::string& clip) {
    // The state that belongs to the next screen must be set before this is called. When the clip
    // is missing, the follow-up below runs inside this very call and already reads breeder_state.
    engine::Animation* transitions = breed.switch_breed_states_animation.get();
    if (transitions && transitions->GetClip(clip)) {
        transitions->Stop();
        transitions->Play(clip);
        return;
    }
    // The cancel from the dad pick has no entry here, because its way back to the menu is started
    // by PressCancelOnPickMom and does not wait for the clip.
    if (clip == kSwapToMom) breed.MomToDadTransitionComplete();
    if (clip == kCancelMom) breed.MomCancelTransitionComplete();
    if (clip == kResultV1 || clip == kResultV1Tablet) {
        if (AnimalAnimationCommands* reveal = breed.animal_animation_commands.get()) reveal->MergeParticlesAppeared();
    }
}

// ---------------------------------------------------------------------------
// Entering the dad pick.

void BreedControl::GoToDadScreen(float delay) {
    StartRoutine(DelayedGoToDadScreen(delay));
}

// After the wait, the menu elements are hidden and the last result's video stopped before the new
// pick is built. While a version check is due, the screen is not entered here but from the success
// callback, so nothing placed after the call may assume that the dad pick is up.
engine::Routine BreedControl::DelayedGoToDadScreen(float delay) {
    co_await engine::Wait(delay);
    if (MenuNavigation* menu = Menu()) menu->FullyHideMenuElements();
    if (auto* videos = VideoDriverNew::Instance.get()) videos->StopResultVideo();
    ReleaseResultSprite();
    ContentControl* content = ContentControl::Instance.get();
    if (content && content->needs_to_check_version) {
        VersionCheckControl::Instance->CheckVersion([this] { EnterDadScreen(); }, [this] { CheckVersionFailedOnDadScreen(); });
    } else {
        EnterDadScreen();
    }
}

// The dad screen has not been entered at this point, so there is no grid or header to take down.
// Only the background gradient is turned back before leaving.
void BreedControl::CheckVersionFailedOnDadScreen() {
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    GoBackToMenu(0);
}

void BreedControl::ReleaseResultSprite() {}

void BreedControl::HideBreedButtonsAndClearSavedAnimals() {
    // The list holds pointers to the members, so no reference is copied, and each one may be
    // unset.
    for (const auto* object : {&bg_circle, &breed_dad_graphic_, &breed_mom_graphic, &breed_buttons_parent}) {
        if (*object) (*object)->SetActive(false);
    }
    if (engine::GameObject* plate = HeaderPlate(animal_name)) plate->SetActive(false);
    if (breed_scroll_region) breed_scroll_region->DisableScroll();
    // Leaving pick_a_mom also ends a pending DelayedGotoResult: after its wait it finds another
    // state and returns without starting the fuse.
    breeder_state = breeder_state_t::none;
    if (auto* saved_grid = SavedGridControl::Instance.get()) saved_grid->ClearSavedAnimals();
}

// Gives code without access to the screen the same empty picture. It is null until a BreedControl
// exists.
std::shared_ptr<const engine::Sprite> NoAnimalPicture() {
    const BreedControl* breed = BreedControl::Instance.get();
    return breed ? breed->spr_no_animal_set : nullptr;
}

// Material, tint and size are reset together with the sprite, so that nothing set for an earlier
// animal carries over to the empty picture.
static void ShowNoAnimal(const BreedControl& breed, const engine::Ref<engine::Image>& picture) {
    if (!picture) return;
    picture->sprite = breed.spr_no_animal_set;
    picture->material = nullptr;
    picture->color = engine::Color::white();
    picture->rectTransform().SetSizeDelta({kPickImageSize, kPickImageSize});
}

void BreedControl::EnterDadScreen() {
    // The state comes first because the steps below read it: ResetBreedButtons for the kind of
    // grid, CreateNextButton for colours and icon, and ShowButtonMaskEdgeFades for the strips.
    breeder_state = breeder_state_t::pick_a_dad;
    ShowNoAnimal(*this, dad_animal_);
    if (bg_circle) {
        bg_circle->SetActive(true);
        PlayClip(bg_circle.get(), "menu_show_center");
        bg_circle->transform().SetLocalPosition(bg_circle_start_pos);
        if (engine::GameObject* circle = bg_circle->Find("circle")) {
            auto* image = circle->GetComponent<engine::Image>();
            const auto* scheme = &ColorSchemeControl::Current();
            if (image && scheme) image->color = scheme->breed_circle_col;
        }
    }
    // This part is shared with the cancel from the mom pick. The circle and the dad picture are
    // handled outside it, as on that way back the cancel clip has already played.
    ShowDadElements();
    if (breed_dad_graphic_) {
        breed_dad_graphic_->SetActive(true);
        // Only x and y return to the stored start; z is set to 0. Together with the scale of 1,
        // this clears what an earlier transition left on the picture.
        breed_dad_graphic_->transform().SetLocalPosition({dad_graphic_start_position_.x, dad_graphic_start_position_.y, 0});
        breed_dad_graphic_->transform().SetLocalScale({1, 1, 1});
        PlayClip(breed_dad_graphic_.get(), "Animal Graphic - Initial Appear");
    }
}

// The grid for a pick: recoloured, ordered, laid out, scrollable, jumping in.
static void ShowPickGrid(BreedControl& breed, breeder_state_t pick, std::shared_ptr<const engine::Sprite> lock_sprite) {
    // The caller must already have set breeder_state to the same pick, since only the ordering
    // takes it as an argument and the later steps read the member. The order of calls matters:
    // RandomizeAnimals fills all_live_animals before ResetBreedButtons makes the cells redraw for
    // their new indices, and scrolling starts only once the scroll limit has been worked out.
    if (breed.breed_buttons_parent) breed.breed_buttons_parent->SetActive(true);
    breed.RecolorAllButtons(std::move(lock_sprite));
    breed.RandomizeAnimals(pick);
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(DebugCanvasLines::breeder_top_line_percent,
                                                   DebugCanvasLines::breeder_middle_line_height);
    }
    breed.ResetBreedButtons();
    if (breed.breed_scroll_region) breed.breed_scroll_region->set_scroll_enabled(true);
    breed.BlobbleAllButtons();
    breed.ShowButtonMaskEdgeFades();
    breed.CreateNextButton();
    // The extra button appears only after at least one fusion, the same condition that selects the
    // NEXT window with a back button.
    if (breed.NotFirstFusion()) {
        ShowPickScreenButton();
    }
}

void BreedControl::ShowDadElements() {
    FullShowHeader(Translated("PICK A DAD"), PhoneOrTabletHeader(), "");
    ShowPickGrid(*this, breeder_state_t::pick_a_dad, sprite_locked_dad);
}

// Despite its name, this brings up the mom pick. It runs from an event of the swap clip, or
// directly from PlayTransition if that clip is missing. DelayedGotoMom has already set the state
// by then.
void BreedControl::MomToDadTransitionComplete() {
    SetOverheadText(Translated("PICK A MOM"), PhoneOrTabletHeader());
    SetOverheadSubtext("", PhoneOrTabletHeader());
    // HideBreedElements played the plate's disappearing clip but left the object active, so the
    // opposite clip is enough to bring it back.
    PlayClip(HeaderPlate(animal_name), "Animal Name - Appear");
    ShowPickGrid(*this, breeder_state_t::pick_a_mom, sprite_locked_mom);
}

// Going back builds a fresh dad grid, with a new order, new lock pictures and no animal picked.
void BreedControl::MomCancelTransitionComplete() { ShowDadElements(); }

// ---------------------------------------------------------------------------
// NEXT.

bool BreedControl::NotFirstFusion() const { return engine::Prefs().GetInt("total_breeds", 0) != 0; }

// In the first-fusion layout the window is itself the button, while in the other the button is a
// child beside the back button. The argument has to match the one the window was created with. The
// result is null if that window is not up.
static engine::GameObject* FindNextButton(bool not_first_fusion) {
    if (!not_first_fusion) return LiveWindow(kNextWindow);
    engine::GameObject* window = LiveWindow(kNextWithBackWindow);
    return window ? window->Find("Next Button") : nullptr;
}

// A window that is already up is reused and only relabelled and recoloured for the current pick.
// The button starts out as not ready, and ShowNextButton changes that once an animal has been
// picked.
void BreedControl::CreateNextButton() {
    WindowControl* windows = Windows();
    if (!windows) return;
    const bool later = NotFirstFusion();
    const char* name = later ? kNextWithBackWindow : kNextWindow;
    if (!LiveWindow(name)) windows->CreateWindow(name, WindowControl::window_positioning::right_before_popup);
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(DebugCanvasLines::breeder_top_line_percent,
                                                   DebugCanvasLines::breeder_middle_line_height);
    }
    engine::GameObject* button = FindNextButton(later);
    if (!button) return;
    const bool mom = breeder_state == breeder_state_t::pick_a_mom;
    if (engine::GameObject* label = button->Find("Text")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->SetText(Translated("NEXT") + " >");
            const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
            text->color = mom ? scheme.next_buttons_mom : scheme.next_buttons_dad;
        }
    }
    if (later) {
        // The window can be used without a check here, because FindNextButton found the button
        // inside this same window a few lines above.
        engine::GameObject* back = LiveWindow(kNextWithBackWindow)->Find("back");
        auto* image = back ? back->GetComponent<engine::Image>() : nullptr;
        const MenuNavigation* menu = Menu();
        if (image && menu) {
            // From the mom pick the button leads back to the dad pick, so it gets the back icon at
            // 135 by 135. From the dad pick it leads to the menu, so it gets the home icon at 102
            // by 102.
            image->sprite = menu->IconSprite(mom ? MenuNavigation::menu_button_icon::back : MenuNavigation::menu_button_icon::home);
            const float side = mom ? 135.0f : 102.0f;
            image->rectTransform().SetSizeDelta({side, side});
        }
        // Later players see NEXT at half strength before a pick, and PressNext answers an early
        // tap with a notice. A first-time player does not see the button at all until an animal is
        // picked.
        if (auto* group = button->GetComponent<engine::CanvasGroup>()) group->alpha = 0.5f;
    } else {
        button->SetActive(false);
    }
}

void BreedControl::ShowNextButton() {
    engine::GameObject* button = FindNextButton(NotFirstFusion());
    if (!button) return;
    button->SetActive(true);
    auto* group = button->GetComponent<engine::CanvasGroup>();
    // A button without a CanvasGroup gets one here, as the fading below needs it.
    if (!group) group = &button->AddComponent<engine::CanvasGroup>();
    // A locked animal keeps the button at half strength. PressNext answers that case with the
    // locked popup.
    group->alpha = CurrAnimalIsLocked() ? 0.5f : 1.0f;
}

// The tests run from general to specific: an open popup or a greyed picture swallows the tap, then
// a missing pick and a locked animal each get their own popup, and last comes the test of the
// pair. Nothing is stored or hidden until all of them have passed.
void BreedControl::PressNext() {
    const auto* popups = PopupController::Instance.get();
    if ((popups && popups->curr_popup != PopupController::popup::none) || main_graphic_greyed_out) return;
    if (prev_clicked_breeder_animal.empty()) {
        if (auto* shown = PopupController::Instance.get()) {
            shown->ShowPopupOkay(Translated("NOTICE"), Translated("You must pick an animal!"),
                                 PopupController::popup_color::lt_grey, nullptr, "OKAY");
        }
        if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
        return;
    }
    if (CurrAnimalIsLocked()) {
        if (auto* shown = PopupController::Instance.get()) shown->ShowLockedPopup();
        return;
    }
    // This is a reference to the member, not a copy. HideBreedElements clears that member through
    // DeselectCurrButton, so the name must be stored as the dad or mom before that call and must
    // not be read after it.
    const std::string& pick = prev_clicked_breeder_animal;
    // Impossible pairs are refused without a word: the grid never offers them.
    if (!MayPick(breeder_state, pick, man_woman_roster, dad_animal_selected)) return;
    // Taken once before the screen is torn down, so that storing the pick and choosing the next
    // routine follow the same answer.
    const bool mom = breeder_state == breeder_state_t::pick_a_mom;
    if (mom) {
        mom_animal_selected = pick;
        // The request goes out before the wait and the fuse clip, so those already cover part of
        // the time the result takes. It needs both names, which is why mom_animal_selected is set
        // first.
        if (auto* content = ContentControl::Instance.get()) content->SendRequestResult(dad_animal_selected, mom_animal_selected);
    } else {
        dad_animal_selected = pick;
        PlaySfx("Whoosh 13", 1, 1, 0.5f);
    }
    HideBreedElements();
    StartRoutine(mom ? DelayedGotoResult() : DelayedGotoMom());
}

// Used both when going forward and when cancelling. It leaves breeder_state alone, as the delayed
// routines change it once their wait is over.
void BreedControl::HideBreedElements() {
    if (breed_scroll_region) breed_scroll_region->DisableScroll();
    if (WindowControl* windows = Windows()) {
        // All the names are listed because which NEXT window is up depends on the number of
        // fusions so far.
        for (const char* name : {kNextWindow, kNextWithBackWindow, kShuffleWindow}) windows->DestroyWindow(name);
    }
    PlayClip(HeaderPlate(animal_name), "Animal Name - Disappear");
    // The pick is dropped before the cells pop, so the chosen cell is redrawn first and the next
    // screen starts with no animal picked.
    DeselectCurrButton();
    if (showing_countdown_subtext) HideCountdownSubtext();
    PopAllBreedButtons(true);
}

engine::Routine BreedControl::DelayedGotoMom() {
    // The wait leaves time for the popping cells. Until it ends, the state is still the dad pick.
    co_await engine::Wait(0.35f);
    breeder_state = breeder_state_t::pick_a_mom;
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMom(1);
    // The mom picture is emptied before the swap clip starts, so the clip does not bring in the
    // mom of an earlier round.
    ShowNoAnimal(*this, mom_animal);
    PlayTransition(*this, kSwapToMom);
}

engine::Routine BreedControl::DelayedGotoResult() {
    co_await engine::Wait(0.35f);
    // A result given up meanwhile has left the screen already.
    if (breeder_state != breeder_state_t::pick_a_mom) co_return;
    // The state is set before the clip because, if the clip is missing, PlayTransition starts the
    // reveal within the same call.
    breeder_state = breeder_state_t::fuse;
    if (auto* gradients = GradientController::Instance.get()) gradients->CycleFuseGradient();
    // The clip's events take it from here: the generating header, the wait
    // for the result's files, the result.
    PlayTransition(*this, ScreenResolutionUtils::is_tablet() ? kResultV1Tablet : kResultV1);
}

// This serves both picks, whatever its name says. From the mom pick it returns to the dad pick,
// and from the dad pick it leaves for the menu. In any other state only the grid, header and
// buttons are taken away.
void BreedControl::PressCancelOnPickMom() {
    HideBreedElements();
    if (breeder_state == breeder_state_t::pick_a_mom) {
        ShowNoAnimal(*this, mom_animal);
        PlayClip(breed_mom_graphic.get(), "Animal Graphic - Show");
        PlaySfx("Whoosh 13", 0.6f, 1, 0);
        StartRoutine(DelayedGoBackToDad());
    } else if (breeder_state == breeder_state_t::pick_a_dad) {
        // The routine only changes the gradient and plays the cancel clip. The return to the menu
        // is started separately on the next line, so it does not depend on that clip being there.
        StartRoutine(DelayedCancelDad());
        GoBackToMenu(1.2f);
    }
}

engine::Routine BreedControl::DelayedGoBackToDad() {
    co_await engine::Wait(0.35f);
    // Set before the cancel clip, as its completion rebuilds the dad grid and reads the state
    // while doing so.
    breeder_state = breeder_state_t::pick_a_dad;
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientDad(1);
    PlayTransition(*this, kCancelMom);
}

engine::Routine BreedControl::DelayedCancelDad() {
    co_await engine::Wait(0.1f);
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    PlayTransition(*this, kCancelDad);
}

// ---------------------------------------------------------------------------
// The picked animal.

void BreedControl::ShowPickedAnimal(const std::string& animal, float sfx_delay) {
    // The caller must have recorded the new pick already, because ShowNextButton sets the button's
    // strength by whether the current animal is locked.
    ShowCreatureImageOrVideo(animal, nullptr, "");
    ShowNextButton();
    // The header takes rich text, so the name is escaped. Escaping comes last: changing to upper
    // case afterwards would also alter the characters the escaping put in.
    SetOverheadText(engine::EscapeRichText(engine::ToUpper(TranslatedAnimal(animal))),
                    GetHeaderCol(ScreenResolutionUtils::is_tablet() ? header_text_col_t::white_header_text
                                                                  : header_text_col_t::dark_header_text));
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxShowAnimal(sfx_delay);
}

// The state is an argument, so the video of a screen can be stopped even after breeder_state has
// moved on. States other than the two picks do nothing.
void BreedControl::StopPickVideo(breeder_state_t state) {
    auto* videos = VideoDriverNew::Instance.get();
    if (!videos) return;
    if (state == breeder_state_t::pick_a_dad) videos->StopDadAnimalVideo(false);
    if (state == breeder_state_t::pick_a_mom) videos->StopMomAnimalVideo(false);
}

// ---------------------------------------------------------------------------
// The header.

engine::Color BreedControl::GetHeaderCol(header_text_col_t header_text_col) const {
    // The switch has no default, so a compiler that warns about unhandled enum values will point
    // here when a colour is added.
    switch (header_text_col) {
        case header_text_col_t::dark_header_text: return kHeaderGrey;
        case header_text_col_t::white_header_text: return engine::Color::white();
    }
    return kMagenta;
}

void BreedControl::SetOverheadText(const std::string& str, engine::Color col) {
    if (animal_name) {
        animal_name->SetText(str);
        animal_name->color = col;
    }
    // Every change of text needs a new plate width, and setting it through this method is what
    // schedules that. Writing to animal_name directly would leave the plate at its old size.
    StartRoutine(DelayedSetOverheadTextBG());
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeHeader");
}

engine::Routine BreedControl::DelayedSetOverheadTextBG() {
    // The plate follows the text's laid-out width, known once the frame's layout ran.
    co_await engine::EndOfFrame();
    // The width follows the text and the height is fixed. A text 400 wide gives a plate of 530 by
    // 160.
    if (animal_name && animal_name_bg) animal_name_bg->rectTransform().SetSizeDelta({animal_name->renderedWidth() + 130, 160});
}

void BreedControl::TrySetSubtext(const std::string& str_2) {
    if (animal_name2) {
        animal_name2->SetText(str_2);
        animal_name2->clock = false;  // until the countdown's redraw says otherwise
    }
    // An empty string hides both the line and its plate, and no resize is scheduled. Otherwise the
    // objects are activated before the routine starts, so the text takes part in the layout that
    // is measured at the end of the frame.
    const bool shown = !str_2.empty();
    if (animal_name2) animal_name2->gameObject().SetActive(shown);
    if (animal_name_bg2) animal_name_bg2->gameObject().SetActive(shown);
    if (shown) StartRoutine(DelayedSetOverheadSubtextBG());
}

engine::Routine BreedControl::DelayedSetOverheadSubtextBG() {
    co_await engine::EndOfFrame();
    // The same margin as for the first line, on a lower plate: a text 300 wide gives 430 by 80.
    if (animal_name2 && animal_name_bg2) animal_name_bg2->rectTransform().SetSizeDelta({animal_name2->renderedWidth() + 130, 80});
}

void BreedControl::SetOverheadSubtext(const std::string& str_2, engine::Color col) {
    TrySetSubtext(str_2);
    if (animal_name2) animal_name2->color = col;
}

// This overload uses the dark grey on tablets as well. Callers that want white there must pass a
// colour.
void BreedControl::FullShowHeader(const std::string& str, const std::string& str2) {
    FullShowHeader(str, kHeaderGrey, str2);
}

void BreedControl::FullShowHeader(const std::string& str, engine::Color col, const std::string& str2) {
    engine::GameObject* plate = HeaderPlate(animal_name);
    // The plate may have been switched off by HideBreedButtonsAndClearSavedAnimals, so it is
    // activated before its text is set and its clip played.
    if (plate) plate->SetActive(true);
    SetOverheadText(str, col);
    SetOverheadSubtext(str2, col);
    PlayClip(plate, "Animal Name - Appear");
}

// ---------------------------------------------------------------------------
// The grid as a whole.

static std::vector<BreedButton*> GridButtons(const BreedControl& breed) {
    // Empty slots and cells without a BreedButton are left out, so a position in this list need
    // not be the position in instantiated_dynamic_nibs. The list is built anew on each call.
    std::vector<BreedButton*> buttons;
    if (!breed.breed_scroll_region) return buttons;
    for (const auto& cell : breed.breed_scroll_region->instantiated_dynamic_nibs) {
        if (!cell) continue;
        if (auto* button = cell->GetComponent<BreedButton>()) buttons.push_back(button);
    }
    return buttons;
}

void BreedControl::RandomizeAnimals(breeder_state_t state) {
    GridOrderInput input;
    // The input only borrows the catalogue and the roster list, which must stay unchanged during
    // the ordering. The result goes into all_live_animals, so the lookup list keeps its own order.
    input.catalogue = &all_live_animals_quick_lookup;
    input.roster_animals = &roster_animals;
    input.man_woman_roster = man_woman_roster;
    input.state = state;
    input.dad_animal_selected = dad_animal_selected;
    input.is_unlocked = IsSpecialUnlocked;
    input.random_below = [](int n) { return engine::Random::Range(0, n); };
    input.on_missing = [this](std::string_view name) { GetLiveAnimalByName(std::string(name)); };
    all_live_animals = OrderAnimalsForPick(input);
}

bool BreedControl::RowHasLevelShowing(int32_t button_index_1, int32_t button_index_2, int32_t button_index_3,
                                        int32_t button_index_4) const {
    // The pick screens never reserve room for levels. In the saved states the answer comes from
    // the first rule that applies: a stored sort, then the fighter pick, then the creatures in the
    // row.
    if (!ShowsSavedCreatures(breeder_state)) return false;
    const std::string sort_by = engine::Prefs().GetString("sort_by", "");
    // A stored sort decides for all rows alike, even on the fighter pick. With "highest_level"
    // each row gets the room, and with a sort not based on level none does.
    if (!sort_by.empty()) return sort_by == "highest_level" || sort_by == "lowest_level";
    if (breeder_state == breeder_state_t::saved_animals_pick_fighters) return true;
    // The levels as the index knows them, so that placing a row never reads a record.
    for (int32_t index : {button_index_1, button_index_2, button_index_3, button_index_4}) {
        // The last row may be only partly filled. With 10 saved creatures, row 2 asks for 8 to 11,
        // and 10 and 11 are skipped here.
        if (index < 0 || static_cast<size_t>(index) >= saved_animal_ids.size()) continue;
        const auto id = ParseSavedId(saved_animal_ids[static_cast<size_t>(index)]);
        const animal_quick_facts* facts = id ? SavedGridControl::Instance->saved_creatures.loaded_quick_facts_.Find(*id) : nullptr;
        // Level 1 needs no room, but a single creature of level 2 or more makes the whole row
        // taller. An id that does not parse or is not in the index counts as having no level.
        if (facts && facts->level > 1) return true;
    }
    return false;
}

void BreedControl::ResetBreedButtons() {
    ScrollRegion* grid = breed_scroll_region.get();
    if (!grid) return;
    // Back to the top first, because the cells are placed below as the first ones of the list.
    if (grid->scroll_parent_) grid->scroll_parent_->SetAnchoredPosition({0, 0});
    BreedGridShape shape;
    shape.per_row = grid->n_dynamic_nibs_per_row;
    shape.spacing = grid->dynamic_nib_spacing;
    shape.origin_x = grid->dynamic_nibs_origin_x;
    shape.origin_y = grid->dynamic_nibs_origin_y;
    shape.level_row_spacing = static_cast<float>(level_row_spacing);
    // This goes through the same RowHasLevelShowing as the callback set in InitBreeder, so the
    // first placement and the region's own row spacing leave the same gaps.
    shape.row_has_level = [this](int32_t first) { return RowHasLevelShowing(first, first + 1, first + 2, first + 3); };
    const auto places = PlaceBreedCells(shape, static_cast<int32_t>(grid->instantiated_dynamic_nibs.size()));
    for (size_t i = 0; i < places.size(); ++i) {
        const auto& cell = grid->instantiated_dynamic_nibs[i];
        // Places and cells are matched by position, so a missing cell leaves its place empty and
        // the others do not move up.
        if (!cell) continue;
        if (auto* nib = cell->GetComponent<NibGeneric>()) {
            // The new index has to be stored before OnButtonIndexChanged, since the cell draws
            // whatever its NibGeneric points to.
            nib->index = places[i].index;
            nib->row = places[i].row;
        }
        if (auto* button = cell->GetComponent<BreedButton>()) button->OnButtonIndexChanged();
        cell->transform().SetLocalPosition({places[i].x, places[i].y, 0});
    }
    // The limit comes from the length of the whole list and not from the number of cells, which
    // are few and reused while scrolling.
    grid->max_scroll = ShowsSavedCreatures(breeder_state)
                           ? BreedMaxScrollForSaved(shape, static_cast<int32_t>(saved_animal_ids.size()))
                           : BreedMaxScrollForAnimals(shape, static_cast<int32_t>(all_live_animals_quick_lookup.size()));
    grid->Initialize();
}

// The dad and mom picks use different lock pictures on the same cells, so this runs for each pick.
// All the lock images share the one sprite.
void BreedControl::RecolorAllButtons(std::shared_ptr<const engine::Sprite> new_sprite) {
    const auto* scheme = &ColorSchemeControl::Current();
    for (BreedButton* button : GridButtons(*this)) {
        if (button->background_image && scheme) button->background_image->color = scheme->button_deselected;
        if (button->locked_) {
            if (auto* image = button->locked_->GetComponent<engine::Image>()) image->sprite = new_sprite;
        }
    }
}

void BreedControl::BlobbleAllButtons() {
    // One sound stands for the whole grid, played once and not for each cell.
    if (auto* audio = AudioControl::Instance.get()) audio->BreedButtonsBoing();
    for (BreedButton* button : GridButtons(*this)) {
        if (auto* blob = button->GetComponent<Blobblable>()) blob->Blobble();
    }
}

void BreedControl::PopAllBreedButtons(bool pop_sfx) {
    if (pop_sfx) {
        if (auto* audio = AudioControl::Instance.get()) audio->BreedButtonsPop(12);
    }
    const auto buttons = GridButtons(*this);
    std::vector<int32_t> indices;
    for (BreedButton* button : buttons) {
        const auto* nib = button->GetComponent<NibGeneric>();
        // A cell without a NibGeneric still gets an entry, with -1, so that indices, delays and
        // buttons stay in step for the loop below.
        indices.push_back(nib ? nib->index : -1);
    }
    const auto delays = PopDelays(indices);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (auto* blob = buttons[i]->GetComponent<Blobblable>()) blob->Pop(delays[i]);
    }
    // The edge strips go away with the cells. ShowButtonMaskEdgeFades brings them back when the
    // next grid appears.
    for (const auto* strip : {&mask_fade_upper, &mask_fade_lower}) {
        if (*strip) (*strip)->gameObject().SetActive(false);
    }
}

void BreedControl::ShowButtonMaskEdgeFades() {
    const bool tablet_pick = ScreenResolutionUtils::is_tablet() &&
                             (breeder_state == breeder_state_t::pick_a_dad || breeder_state == breeder_state_t::pick_a_mom ||
                              breeder_state == breeder_state_t::saved_animals_view_);
    // On a tablet in these three states the strips are left as they are, not switched off. Hiding
    // them is the work of PopAllBreedButtons.
    if (tablet_pick) return;
    for (const auto* strip : {&mask_fade_upper, &mask_fade_lower}) {
        if (*strip) (*strip)->gameObject().SetActive(true);
    }
}

void BreedControl::DeselectCurrButton() {
    engine::GameObject* selected = prev_clicked_breeder_button.get();
    // The pick is forgotten before the cell is redrawn, so a redraw that looks at these members
    // finds nothing chosen. The local pointer keeps the cell reachable for that last step.
    prev_clicked_breeder_button = nullptr;
    prev_clicked_breeder_animal.clear();
    if (!selected) return;
    // Stopped first, so that a running tap animation does not go on changing the cell after its
    // redraw.
    if (auto* animation = selected->GetComponent<engine::Animation>()) animation->Stop();
    if (auto* button = selected->GetComponent<BreedButton>()) button->Redraw();
}

// Only animals that a cell is showing at the moment can be found. One that is scrolled out of view
// gives null, as its cell has been reused.
BreedButton* BreedControl::FindBreedButton(const std::string& animal) const {
    for (BreedButton* button : GridButtons(*this)) {
        if (button->animal_name == animal) return button;
    }
    return nullptr;
}

void BreedControl::LoadMiniButtonGraphic(const std::string& animal) {
    BreedButton* button = FindBreedButton(animal);
    if (!button) return;
    auto* resources = ResourceControl::Instance.get();
    if (!resources) return;
    // The callback keeps the animal's name and not the button. By the time the sprite is there the
    // cell may show another animal, or the screen may be gone, so both are looked up again inside.
    resources->AssignButtonSprite(animal, button->animal_image, [animal](std::shared_ptr<const engine::Sprite> sprite) {
        // The grid cell that shows the animal now, if any (cells are recycled).
        const BreedControl* breed = Instance.get();
        if (BreedButton* cell = breed ? breed->FindBreedButton(animal) : nullptr) {
            cell->SetGraphicOnLoaded(std::move(sprite), -1, -1, "");
        }
    });
}

// ---------------------------------------------------------------------------
// What the screen looks up in the shipped scene and templates.

ZORBEL_ASSET_CONTRACT(CombiningScreen) {
    // The names below repeat literals used throughout this file. A clip, child or window renamed
    // in the code has to be renamed here too, or the check tests the wrong thing. BreedControl
    // must exist when it runs.
    const BreedControl& breed = *BreedControl::Instance;
    contract.Reference("BreedControl.breed_dad_graphic_", breed.breed_dad_graphic_);
    contract.Reference("BreedControl.breed_mom_graphic", breed.breed_mom_graphic);
    contract.Reference("BreedControl.dad_animal_", breed.dad_animal_);
    contract.Reference("BreedControl.mom_animal", breed.mom_animal);
    contract.Reference("BreedControl.loading_dad_spinner", breed.loading_dad_spinner);
    contract.Reference("BreedControl.loading_mom_spinner", breed.loading_mom_spinner);
    contract.Reference("BreedControl.spr_no_animal_set", breed.spr_no_animal_set);
    contract.Reference("BreedControl.switch_breed_states_animation", breed.switch_breed_states_animation);
    contract.Reference("BreedControl.animal_animation_commands", breed.animal_animation_commands);
    contract.Reference("BreedControl.animal_name", breed.animal_name);
    contract.Reference("BreedControl.animal_name2", breed.animal_name2);
    contract.Reference("BreedControl.animal_name_bg", breed.animal_name_bg);
    contract.Reference("BreedControl.animal_name_bg2", breed.animal_name_bg2);
    contract.Reference("BreedControl.breed_scroll_region", breed.breed_scroll_region);
    contract.Reference("BreedControl.breed_buttons_parent", breed.breed_buttons_parent);
    contract.Reference("BreedControl.breed_buttons_mask", breed.breed_buttons_mask);
    contract.Reference("BreedControl.mask_fade_upper", breed.mask_fade_upper);
    contract.Reference("BreedControl.mask_fade_lower", breed.mask_fade_lower);
    contract.Reference("BreedControl.sprite_locked_dad", breed.sprite_locked_dad);
    contract.Reference("BreedControl.sprite_locked_mom", breed.sprite_locked_mom);
    contract.Reference("BreedControl.breed_button_bg_white", breed.breed_button_bg_white);
    contract.Reference("BreedControl.breed_button_bg_fighter_selected", breed.breed_button_bg_fighter_selected);

    contract.Object("BreedControl.bg_circle", breed.bg_circle.get(), {.children = {{"circle", "Image"}}, .clips = {"menu_show_center"}});
    contract.Object("the dad picture", breed.breed_dad_graphic_.get(), {.clips = {"Animal Graphic - Initial Appear"}});
    contract.Object("the mom picture", breed.breed_mom_graphic.get(), {.clips = {"Animal Graphic - Show"}});
    contract.Object("the header plate", HeaderPlate(breed.animal_name),
                    {.clips = {"Animal Name - Appear", "Animal Name - Disappear"}});
    // Without the animation object there is nothing to look at for clips, and its absence is
    // already covered by the reference check above.
    if (const engine::Animation* transitions = breed.switch_breed_states_animation.get()) {
        contract.Object("the transition clips' object", &transitions->gameObject(),
                        {.clips = {kSwapToMom, kCancelMom, kCancelDad, kResultV1, kResultV1Tablet}});
    }
    // The two shapes mirror FindNextButton: here the text and the CanvasGroup sit on the window
    // itself, in the other window they belong to the child "Next Button".
    contract.Window(kNextWindow, {.children = {{"Text", "Text"}}, .components = {"CanvasGroup"}});
    contract.Window(kNextWithBackWindow, {.children = {{"Next Button", "CanvasGroup"}, {"Next Button/Text", "Text"}, {"back", "Image"}}});
    // Every animal of the catalogue has its grid picture.
    for (const LiveAnimal& animal : breed.all_live_animals_quick_lookup) {
        contract.Asset(ResourceControl::ButtonSpriteKey(animal.animal_name));
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BreedControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::BreedControl);
