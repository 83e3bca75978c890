// The combining screen: the dad and mom picks over the shared animal grid,
// the NEXT button and its refusals, the cancels, and the way to the fuse
#include "framework/AssetContract.h"
// screen; the header text service every screen uses; the grid as a whole.
#include "core/MainController.h"

#include "core/SavedCreatureFiles.h"

#include "content/ContentControl.h"
#include "content/VideoDriverNew.h"
#include "core/AnimalAnimationCommands.h"
#include "core/AnimalGridOrder.h"
#include "core/Blobblable.h"
#include "core/BreedGridLayout.h"
#include "core/RewardTokens.h"
#include "core/Roster.h"
#include "core/SavedCreatureFiles.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/RichText.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/BreedButton.h"
#include "menus/MenuController.h"
#include "menus/ShuffleTokenControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// NotFirstFusion decides which of the first two windows carries the NEXT button, so
// CreateNextButton and FindNextButton must make the same choice. The shuffle window is only torn
// down through its name here; ShuffleTokenControl is asked to create the button.
constexpr const char* kNextWindow = "Breed - Next";
constexpr const char* kNextWithBackWindow = "Breed - Next w back";
constexpr const char* kShuffleWindow = "Breed - Shuffle Button";
// PlayTransition compares these names by content to choose the handler for a missing clip, so a
// new transition that has to lead on to something needs a case there too.
constexpr const char* kSwapToMom = "Animal Graphics - Swap to Mom";
constexpr const char* kCancelMom = "Animal Graphics - Cancel Mom";
constexpr const char* kCancelDad = "Animal Graphics - Cancel Dad";
constexpr const char* kResultV1 = "Animal Graphics - Result V1";
constexpr const char* kResultV1Tablet = "Animal Graphics - Result V1 (tablet)";
const engine::Color kHeaderGrey{0.18f, 0.18f, 0.18f, 1};
// Stands out on screen when GetHeaderCol is handed a value that none of its cases covers.
const engine::Color kMagenta{1, 0, 1, 1};
constexpr float kPickImageSize = 750;

engine::Color PhoneOrTabletHeader() {
    return ScreenResolutionUtils::is_tablet() ? engine::Color::white() : kHeaderGrey;
}

// Stops the running clip first so that a repeated request starts over. A null object or one
// without an Animation is passed over, which lets callers hand in the result of HeaderPlate
// unchecked.
void PlayClip(engine::GameObject* object, const std::string& clip) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play(clip);
    }
}

// The plate is not a scene reference of its own: it is the parent of the header's first line, so
// re-parenting that text changes what gets shown, hidden and animated.
engine::GameObject* HeaderPlate(const engine::Ref<engine::Text>& first_line) {
    return first_line ? first_line->gameObject().parent() : nullptr;
}

WindowControl* Windows() { return WindowControl::Instance.get(); }

// Null means either that there is no WindowControl or that the window is not open; callers treat
// both alike.
engine::GameObject* LiveWindow(const char* name) {
    WindowControl* windows = Windows();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

}  // namespace

// The two TransitionComplete methods have to be registered by name because the transition clips'
// events call them; PlayTransition calls them directly only when a clip is absent.
void MainController::ReflectBreed(engine::TypeBuilder<MainController>& type) {
    type.Field("breed_dad_graphic_", &MainController::breed_dad_graphic_)
        .Field("breed_mom_graphic", &MainController::breed_mom_graphic)
        .Field("dad_animal_", &MainController::dad_animal_)
        .Field("mom_animal", &MainController::mom_animal)
        .Field("loading_dad_spinner", &MainController::loading_dad_spinner)
        .Field("loading_saved_spinner", &MainController::loading_saved_spinner)
        .Field("loading_mom_spinner", &MainController::loading_mom_spinner)
        .Field("spr_no_animal_set", &MainController::spr_no_animal_set)
        .Field("bg_circle", &MainController::bg_circle)
        .Field("switch_breed_states_animation", &MainController::switch_breed_states_animation)
        .Field("create_more_bottom_buttons", &MainController::create_more_bottom_buttons)
        .Field("animal_name", &MainController::animal_name)
        .Field("animal_name2", &MainController::animal_name2)
        .Field("animal_name_bg", &MainController::animal_name_bg)
        .Field("animal_name_bg2", &MainController::animal_name_bg2)
        .Field("breed_scroll_region", &MainController::breed_scroll_region)
        .Field("breed_buttons_parent", &MainController::breed_buttons_parent)
        .Field("mask_fade_upper", &MainController::mask_fade_upper)
        .Field("mask_fade_lower", &MainController::mask_fade_lower)
        .Field("sprite_locked_dad", &MainController::sprite_locked_dad)
        .Field("sprite_locked_mom", &MainController::sprite_locked_mom)
        .Field("breed_button_bg_white", &MainController::breed_button_bg_white)
        .Field("breed_button_bg_fighter_selected", &MainController::breed_button_bg_fighter_selected)
        .Method("PressNext", &MainController::PressNext)
        .Method("PressCancelOnPickMom", &MainController::PressCancelOnPickMom)
        .Method("GoToDadScreen", &MainController::GoToDadScreen)
        .Method("ShowCountdownSubtext", &MainController::ShowCountdownSubtext)
        .Method("Shuffle", &MainController::Shuffle)
        .Method("PressMediaRefresh", &MainController::PressMediaRefresh)
        .Method("MomToDadTransitionComplete", &MainController::MomToDadTransitionComplete)
        .Method("MomCancelTransitionComplete", &MainController::MomCancelTransitionComplete);
}

// ---------------------------------------------------------------------------
// Set-up.

void MainController::InitBreeder() {
    LoadAllAnimals();
    TryLoadNextRoster();
    RestartCountdown();
    // Both rest positions are read before any screen or clip has moved the objects. EnterDadScreen
    // puts them back there, so reading them later would make a mid-animation position the new rest
    // position.
    if (bg_circle) bg_circle_start_pos = bg_circle->transform().localPosition();
    if (breed_dad_graphic_) dad_graphic_start_position_ = breed_dad_graphic_->transform().localPosition();
    if (breed_buttons_parent) breed_buttons_parent->SetActive(false);
    if (ScrollRegion* grid = breed_scroll_region.get()) {
        grid->Initialize();
        // Set before CreateDynamicNibs so that the first rows already get their spacing. The
        // argument is a row number, and four cells per row are assumed: row 2 asks about buttons 8
        // to 11 and gets level_row_spacing if one of them calls for a level, otherwise 0.
        grid->extra_row_spacing = [this](int32_t row) {
            return RowHasLevelShowing(4 * row, 4 * row + 1, 4 * row + 2, 4 * row + 3) ? static_cast<float>(level_row_spacing)
                                                                                   : 0.0f;
        };
        grid->CreateDynamicNibs();
        // The grid stays hidden and still until ShowPickGrid activates its parent and enables
        // scrolling.
        grid->DisableScroll();
    }
}

// Plays one of the screen's transition clips, whose events hand over to the
// next pick; a clip the pack lacks hands over at once.
static void PlayTransition(MainController& hub, const std::string& clip) {
    // The fallback runs the handler inside this call, not some frames later. Callers must
    // therefore have set breeder_state and prepared the pictures before they start a transition.
    engine::Animation* transitions = hub.switch_breed_states_animation.get();
    if (transitions && transitions->GetClip(clip)) {
        transitions->Stop();
        transitions->Play(clip);
        return;
    }
    // kCancelDad has no case here: PressCancelOnPickMom schedules the return to the menu by
    // itself, so nothing waits for that clip to end.
    if (clip == kSwapToMom) hub.MomToDadTransitionComplete();
    if (clip == kCancelMom) hub.MomCancelTransitionComplete();
    if (clip == kResultV1 || clip == kResultV1Tablet) {
        if (AnimalAnimationCommands* reveal = hub.animal_animation_commands.get()) reveal->MergeParticlesAppeared();
    }
}

// ---------------------------------------------------------------------------
// Entering the dad pick.

void MainController::GoToDadScreen(float delay) {
    StartRoutine(DelayedGoToDadScreen(delay));
}

// Clears away the menu and the result video before the version question is asked, so both outcomes
// start from the same state. When a check is needed, the dad pick opens only from the success
// callback; without a ContentControl it opens straight away.
engine::Routine MainController::DelayedGoToDadScreen(float delay) {
    co_await engine::Wait(delay);
    if (auto* menu = MenuController::Instance.get()) menu->FullyHideMenuElements();
    if (auto* videos = VideoDriverNew::Instance.get()) videos->StopResultVideo();
    ReleaseResultSprite();
    ContentControl* content = ContentControl::Instance.get();
    if (content && content->needs_to_check_version) {
        CheckVersion([this] { EnterDadScreen(); }, [this] { CheckVersionFailedOnDadScreen(); });
    } else {
        EnterDadScreen();
    }
}

// Undoes the way in: the gradient goes back to the menu's and the menu returns without delay, as
// DelayedGoToDadScreen has already hidden its elements.
void MainController::CheckVersionFailedOnDadScreen() {
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    if (auto* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(0);
}

void MainController::ReleaseResultSprite() {}

void MainController::HideBreedButtonsAndClearSavedAnimals() {
    // The list holds pointers to the handles, so the first dereference gives the handle, which may
    // be null, and the second the object.
    for (const auto* object : {&bg_circle, &breed_dad_graphic_, &breed_mom_graphic, &breed_buttons_parent}) {
        if (*object) (*object)->SetActive(false);
    }
    if (engine::GameObject* plate = HeaderPlate(animal_name)) plate->SetActive(false);
    if (breed_scroll_region) breed_scroll_region->DisableScroll();
    // With the state at none, PressCancelOnPickMom finds no pick to leave, and a DelayedGotoResult
    // still in its wait ends without starting the fuse.
    breeder_state = breeder_state_t::none;
    ClearSavedAnimals();
}

// Sprite, material, tint and size are reset together so that nothing of an earlier pick's look
// carries over to the placeholder.
static void ShowNoAnimal(MainController& hub, const engine::Ref<engine::Image>& picture) {
    if (!picture) return;
    picture->sprite = hub.spr_no_animal_set;
    picture->material = nullptr;
    picture->color = engine::Color::white();
    picture->rectTransform().SetSizeDelta({kPickImageSize, kPickImageSize});
}

void MainController::EnterDadScreen() {
    // Must come before ShowDadElements: the NEXT button's colour and icon, the edge fades and the
    // row spacing are read from breeder_state further down that call.
    breeder_state = breeder_state_t::pick_a_dad;
    ShowNoAnimal(*this, dad_animal_);
    if (bg_circle) {
        bg_circle->SetActive(true);
        PlayClip(bg_circle.get(), "menu_show_center");
        // Returns the circle to the place noted in InitBreeder, whatever an earlier visit left
        // behind.
        bg_circle->transform().SetLocalPosition(bg_circle_start_pos);
        if (engine::GameObject* circle = bg_circle->Find("circle")) {
            auto* image = circle->GetComponent<engine::Image>();
            const auto* scheme = &ColorSchemeControl::Current();
            if (image && scheme) image->color = scheme->breed_circle_col;
        }
    }
    ShowDadElements();
    if (breed_dad_graphic_) {
        breed_dad_graphic_->SetActive(true);
        // Only x and y come from the noted position; depth is forced to 0 and scale to 1, so a
        // transition that moved or shrank the picture has no effect on the next visit.
        breed_dad_graphic_->transform().SetLocalPosition({dad_graphic_start_position_.x, dad_graphic_start_position_.y, 0});
        breed_dad_graphic_->transform().SetLocalScale({1, 1, 1});
        PlayClip(breed_dad_graphic_.get(), "Animal Graphic - Initial Appear");
    }
}

// The grid for a pick: recoloured, ordered, laid out, scrollable, jumping in.
static void ShowPickGrid(MainController& hub, breeder_state_t pick, std::shared_ptr<const engine::Sprite> lock_sprite) {
    // The pick argument reaches only RandomizeAnimals; the other steps read the hub's
    // breeder_state, so the two must agree when this is called. The order matters as well: the
    // animals are sorted before ResetBreedButtons gives the cells their indices, and scrolling is
    // enabled only once that call has set the scroll limit.
    if (hub.breed_buttons_parent) hub.breed_buttons_parent->SetActive(true);
    hub.RecolorAllButtons(std::move(lock_sprite));
    hub.RandomizeAnimals(pick);
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(DebugCanvasLines::breeder_top_line_percent,
                                                   DebugCanvasLines::breeder_middle_line_height);
    }
    hub.ResetBreedButtons();
    if (hub.breed_scroll_region) hub.breed_scroll_region->set_scroll_enabled(true);
    hub.BlobbleAllButtons();
    hub.ShowButtonMaskEdgeFades();
    hub.CreateNextButton();
    // The shuffle button is held back until a first combination has been counted, the same test
    // that picks the NEXT window with a back button.
    if (hub.NotFirstFusion()) {
        if (auto* tokens = ShuffleTokenControl::Instance.get()) tokens->CreateShuffleButton();
    }
}

// Shared by the first entry and by the return from the mom pick, so it touches only the header and
// the grid. The circle and the dad picture are left to EnterDadScreen.
void MainController::ShowDadElements() {
    FullShowHeader(Translated("PICK A DAD"), PhoneOrTabletHeader(), "");
    ShowPickGrid(*this, breeder_state_t::pick_a_dad, sprite_locked_dad);
}

// Runs from the swap clip's event, or directly from PlayTransition if the clip is missing.
// DelayedGotoMom has set pick_a_mom by then. HideBreedElements sent the header plate away, so it
// has to be played in again here.
void MainController::MomToDadTransitionComplete() {
    SetOverheadText(Translated("PICK A MOM"), PhoneOrTabletHeader());
    SetOverheadSubtext("", PhoneOrTabletHeader());
    PlayClip(HeaderPlate(animal_name), "Animal Name - Appear");
    ShowPickGrid(*this, breeder_state_t::pick_a_mom, sprite_locked_mom);
}

// DelayedGoBackToDad has already set pick_a_dad. Going through ShowDadElements instead of
// EnterDadScreen keeps the dad picture from being reset and its first appearance from playing
// again.
void MainController::MomCancelTransitionComplete() { ShowDadElements(); }

// ---------------------------------------------------------------------------
// NEXT.

bool MainController::NotFirstFusion() const { return engine::Prefs().GetInt("total_breeds", 0) != 0; }

// On the first combination the window itself is the button; later the button is a child beside the
// back icon. Null if the window is not open or has no such child.
static engine::GameObject* FindNextButton(bool not_first_fusion) {
    if (!not_first_fusion) return LiveWindow(kNextWindow);
    engine::GameObject* window = LiveWindow(kNextWithBackWindow);
    return window ? window->Find("Next Button") : nullptr;
}

void MainController::CreateNextButton() {
    WindowControl* windows = Windows();
    if (!windows) return;
    const bool later = NotFirstFusion();
    const char* name = later ? kNextWithBackWindow : kNextWindow;
    // An open window is reused, and the lines below set its label, colour and icon afresh, so the
    // same window can serve either pick.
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
        // The window cannot be null at this point, because FindNextButton has just found the
        // button inside it.
        engine::GameObject* back = LiveWindow(kNextWithBackWindow)->Find("back");
        auto* image = back ? back->GetComponent<engine::Image>() : nullptr;
        const auto* menu = MenuController::Instance.get();
        if (image && menu) {
            // The icon tells where the button leads: from the mom pick back to the dad pick, from
            // the dad pick home to the menu. The two sprites are drawn at different sizes, 135 and
            // 102 units square.
            image->sprite = mom ? menu->spr_icon_back : menu->spr_icon_home;
            const float side = mom ? 135.0f : 102.0f;
            image->rectTransform().SetSizeDelta({side, side});
        }
        // Before a pick is made, the later window shows NEXT at half strength, while the
        // first-combination window hides it altogether. ShowNextButton lifts both. The dimming is
        // visual only: PressNext handles a press without a pick with a notice.
        if (auto* group = button->GetComponent<engine::CanvasGroup>()) group->alpha = 0.5f;
    } else {
        button->SetActive(false);
    }
}

// Called once an animal is picked. Activating matters for the first-combination window, whose
// button CreateNextButton switched off. A locked animal leaves the button at half strength, and
// pressing it brings up the locked popup.
void MainController::ShowNextButton() {
    engine::GameObject* button = FindNextButton(NotFirstFusion());
    if (!button) return;
    button->SetActive(true);
    auto* group = button->GetComponent<engine::CanvasGroup>();
    // CreateNextButton dims only a group that already exists; here a missing one is added so that
    // the alpha can be set in both kinds of window.
    if (!group) group = &button->AddComponent<engine::CanvasGroup>();
    group->alpha = CurrAnimalIsLocked() ? 0.5f : 1.0f;
}

// The checks run in a fixed order: an open popup or a greyed-out main graphic swallows the press,
// no pick gives a notice, a locked pick gives the locked popup, and MayPick decides last. Only a
// press that passes them all changes the selection.
void MainController::PressNext() {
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
    // This is a reference, not a copy, and HideBreedElements empties the string behind it through
    // DeselectCurrButton. The pick must be stored in the dad or mom selection before that call,
    // and must not be read through this name afterwards.
    const std::string& pick = prev_clicked_breeder_animal;
    // Impossible pairs are refused without a word: the grid never offers them.
    if (!MayPick(breeder_state, pick, man_woman_roster, dad_animal_selected)) return;
    const bool mom = breeder_state == breeder_state_t::pick_a_mom;
    if (mom) {
        mom_animal_selected = pick;
        // The request goes out at once, before the grid has popped and the 0.35 second wait has
        // run, so the time the transition takes already counts towards the result's waiting time.
        if (auto* content = ContentControl::Instance.get()) content->SendRequestResult(dad_animal_selected, mom_animal_selected);
    } else {
        dad_animal_selected = pick;
        PlaySfx("Whoosh 13", 1, 1, 0.5f);
    }
    HideBreedElements();
    // breeder_state is still the old pick here; each routine moves it on only after its wait.
    StartRoutine(mom ? DelayedGotoResult() : DelayedGotoMom());
}

// The common way out of a pick, for NEXT as well as for cancel. It leaves breeder_state alone, so
// callers can still branch on it afterwards, but it does clear the current pick. The windows are
// destroyed by name without asking which of them are open.
void MainController::HideBreedElements() {
    if (breed_scroll_region) breed_scroll_region->DisableScroll();
    if (WindowControl* windows = Windows()) {
        for (const char* name : {kNextWindow, kNextWithBackWindow, kShuffleWindow}) windows->DestroyWindow(name);
    }
    PlayClip(HeaderPlate(animal_name), "Animal Name - Disappear");
    DeselectCurrButton();
    if (showing_countdown_subtext) HideCountdownSubtext();
    PopAllBreedButtons(true);
}

// The wait gives the buttons time to pop. State, gradient and empty mom picture are set before the
// transition because a missing clip leads straight into MomToDadTransitionComplete, which builds
// the mom grid from that state.
engine::Routine MainController::DelayedGotoMom() {
    co_await engine::Wait(0.35f);
    breeder_state = breeder_state_t::pick_a_mom;
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMom(1);
    ShowNoAnimal(*this, mom_animal);
    PlayTransition(*this, kSwapToMom);
}

engine::Routine MainController::DelayedGotoResult() {
    co_await engine::Wait(0.35f);
    // A result given up meanwhile has left the screen already.
    if (breeder_state != breeder_state_t::pick_a_mom) co_return;
    breeder_state = breeder_state_t::fuse;
    if (auto* gradients = GradientController::Instance.get()) gradients->CycleFuseGradient();
    // The clip's events take it from here: the generating header, the wait
    // for the result's files, the result.
    PlayTransition(*this, ScreenResolutionUtils::is_tablet() ? kResultV1Tablet : kResultV1);
}

// Despite its name it serves both picks, and the state decides where it leads. In any other state
// it still clears the grid and the NEXT windows but starts no transition.
void MainController::PressCancelOnPickMom() {
    HideBreedElements();
    if (breeder_state == breeder_state_t::pick_a_mom) {
        ShowNoAnimal(*this, mom_animal);
        PlayClip(breed_mom_graphic.get(), "Animal Graphic - Show");
        PlaySfx("Whoosh 13", 0.6f, 1, 0);
        StartRoutine(DelayedGoBackToDad());
    } else if (breeder_state == breeder_state_t::pick_a_dad) {
        StartRoutine(DelayedCancelDad());
        // The cancel clip starts after 0.1 seconds and the menu comes back at 1.2, which leaves
        // the clip about 1.1 seconds; changing one delay means checking the other.
        if (auto* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(1.2f);
    }
}

// The counterpart of DelayedGotoMom: the state goes back to pick_a_dad before the clip starts,
// since MomCancelTransitionComplete rebuilds the dad grid from it.
engine::Routine MainController::DelayedGoBackToDad() {
    co_await engine::Wait(0.35f);
    breeder_state = breeder_state_t::pick_a_dad;
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientDad(1);
    PlayTransition(*this, kCancelMom);
}

// Leaves breeder_state at pick_a_dad; the move to the menu is the call already scheduled in
// PressCancelOnPickMom.
engine::Routine MainController::DelayedCancelDad() {
    co_await engine::Wait(0.1f);
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    PlayTransition(*this, kCancelDad);
}

// ---------------------------------------------------------------------------
// The picked animal.

void MainController::ShowPickedAnimal(const std::string& animal, float sfx_delay) {
    ShowCreatureImageOrVideo(animal, nullptr, "");
    // ShowNextButton is not given the animal: it asks CurrAnimalIsLocked about the hub's current
    // pick, so that pick must be set before this method is called.
    ShowNextButton();
    // Escaping comes last, after translation and upper-casing, so that markup characters in a name
    // are shown as text and the escapes themselves are not altered by the case change.
    SetOverheadText(engine::EscapeRichText(engine::ToUpper(TranslatedAnimal(animal))),
                    GetHeaderCol(ScreenResolutionUtils::is_tablet() ? MenuController::header_text_col_t::white_header_text
                                                                  : MenuController::header_text_col_t::dark_header_text));
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxShowAnimal(sfx_delay);
}

// Takes the state as an argument instead of reading breeder_state, so a caller can name the pick
// whose video should stop. States other than the two picks stop nothing.
void MainController::StopPickVideo(breeder_state_t state) {
    auto* videos = VideoDriverNew::Instance.get();
    if (!videos) return;
    if (state == breeder_state_t::pick_a_dad) videos->StopDadAnimalVideo(false);
    if (state == breeder_state_t::pick_a_mom) videos->StopMomAnimalVideo(false);
}

// ---------------------------------------------------------------------------
// The header.

engine::Color MainController::GetHeaderCol(MenuController::header_text_col_t header_text_col) const {
    switch (header_text_col) {
        case MenuController::header_text_col_t::dark_header_text: return kHeaderGrey;
        case MenuController::header_text_col_t::white_header_text: return engine::Color::white();
    }
    return kMagenta;
}

// The text changes at once, but its plate is resized by a routine at the end of the frame. Several
// calls in one frame do no harm: each routine measures whatever text stands last.
void MainController::SetOverheadText(const std::string& str, engine::Color col) {
    if (animal_name) {
        animal_name->SetText(str);
        animal_name->color = col;
    }
    StartRoutine(DelayedSetOverheadTextBG());
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrangeHeader();
}

engine::Routine MainController::DelayedSetOverheadTextBG() {
    // The plate follows the text's laid-out width, known once the frame's layout ran.
    co_await engine::EndOfFrame();
    // The plate is the text's width plus 130 units: a text 400 wide gets a plate of 530 by 160.
    // Both handles are tested after the wait, as the objects may have gone in the meantime.
    if (animal_name && animal_name_bg) animal_name_bg->rectTransform().SetSizeDelta({animal_name->renderedWidth() + 130, 160});
}

// An empty string hides the second line together with its plate, and any other string shows both.
// The colour is not touched, so a caller that wants another one goes through SetOverheadSubtext.
void MainController::TrySetSubtext(const std::string& str_2) {
    if (animal_name2) {
        animal_name2->SetText(str_2);
        animal_name2->clock = false;  // until the countdown's redraw says otherwise
    }
    const bool shown = !str_2.empty();
    if (animal_name2) animal_name2->gameObject().SetActive(shown);
    if (animal_name_bg2) animal_name_bg2->gameObject().SetActive(shown);
    if (shown) StartRoutine(DelayedSetOverheadSubtextBG());
}

// Works like the first line's routine with a plate half as high, 80 units, and is started only
// when there is text to measure.
engine::Routine MainController::DelayedSetOverheadSubtextBG() {
    co_await engine::EndOfFrame();
    if (animal_name2 && animal_name_bg2) animal_name_bg2->rectTransform().SetSizeDelta({animal_name2->renderedWidth() + 130, 80});
}

void MainController::SetOverheadSubtext(const std::string& str_2, engine::Color col) {
    TrySetSubtext(str_2);
    if (animal_name2) animal_name2->color = col;
}

void MainController::FullShowHeader(const std::string& str, const std::string& str2) {
    FullShowHeader(str, kHeaderGrey, str2);
}

// The plate is activated first because HideBreedButtonsAndClearSavedAnimals may have switched it
// off, and its texts and clip need an active parent to be seen. Both lines get the same colour.
void MainController::FullShowHeader(const std::string& str, engine::Color col, const std::string& str2) {
    engine::GameObject* plate = HeaderPlate(animal_name);
    if (plate) plate->SetActive(true);
    SetOverheadText(str, col);
    SetOverheadSubtext(str2, col);
    PlayClip(plate, "Animal Name - Appear");
}

// ---------------------------------------------------------------------------
// The grid as a whole.

static std::vector<BreedButton*> GridButtons(const MainController& hub) {
    // Empty cells and cells without a BreedButton are left out, so a position in this list is not
    // a cell's index; read NibGeneric::index for that. The pointers belong to the cells and are
    // meant for use within the calling method only.
    std::vector<BreedButton*> buttons;
    if (!hub.breed_scroll_region) return buttons;
    for (const auto& cell : hub.breed_scroll_region->instantiated_dynamic_nibs) {
        if (!cell) continue;
        if (auto* button = cell->GetComponent<BreedButton>()) buttons.push_back(button);
    }
    return buttons;
}

// Collects what the ordering needs and replaces all_live_animals with its result. The catalogue
// and roster are passed by pointer, which is enough because the input lives only for this call.
// The buttons do not change until ResetBreedButtons runs.
void MainController::RandomizeAnimals(breeder_state_t state) {
    GridOrderInput input;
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

// Decides whether a row gets extra height for its levels. Screens without saved creatures never
// do. A stored sort order settles it alone: yes for the two level orders, no for others. Without
// one, the fighter pick says yes, and other saved views need a creature above level 1 in the row.
bool MainController::RowHasLevelShowing(int32_t button_index_1, int32_t button_index_2, int32_t button_index_3,
                                        int32_t button_index_4) const {
    if (!ShowsSavedCreatures(breeder_state)) return false;
    const std::string sort_by = engine::Prefs().GetString("sort_by", "");
    if (!sort_by.empty()) return sort_by == "highest_level" || sort_by == "lowest_level";
    if (breeder_state == breeder_state_t::saved_animals_pick_fighters) return true;
    // The levels as the index knows them, so that placing a row never reads a record.
    for (int32_t index : {button_index_1, button_index_2, button_index_3, button_index_4}) {
        // The last row is often only partly filled: with 10 saved creatures, row 2 asks for 8 to
        // 11, and 10 and 11 are skipped here.
        if (index < 0 || static_cast<size_t>(index) >= saved_animal_ids.size()) continue;
        const auto id = ParseSavedId(saved_animal_ids[static_cast<size_t>(index)]);
        // An id that cannot be parsed or has no loaded facts counts as showing no level.
        const animal_quick_facts* facts = id ? saved_creatures.loaded_quick_facts_.Find(*id) : nullptr;
        if (facts && facts->level > 1) return true;
    }
    return false;
}

// Lays the existing cells out from the top again. The scroll parent goes back to zero first,
// because the cell positions are computed for an unscrolled grid.
void MainController::ResetBreedButtons() {
    ScrollRegion* grid = breed_scroll_region.get();
    if (!grid) return;
    if (grid->scroll_parent_) grid->scroll_parent_->SetAnchoredPosition({0, 0});
    BreedGridShape shape;
    shape.per_row = grid->n_dynamic_nibs_per_row;
    shape.spacing = grid->dynamic_nib_spacing;
    shape.origin_x = grid->dynamic_nibs_origin_x;
    shape.origin_y = grid->dynamic_nibs_origin_y;
    shape.level_row_spacing = static_cast<float>(level_row_spacing);
    // Here the argument is the first button of a row, whereas extra_row_spacing in InitBreeder
    // takes the row number. Both must come to the same four buttons, so 8 here matches row 2
    // there, or the spacing of the two would differ.
    shape.row_has_level = [this](int32_t first) { return RowHasLevelShowing(first, first + 1, first + 2, first + 3); };
    const auto places = PlaceBreedCells(shape, static_cast<int32_t>(grid->instantiated_dynamic_nibs.size()));
    for (size_t i = 0; i < places.size(); ++i) {
        const auto& cell = grid->instantiated_dynamic_nibs[i];
        if (!cell) continue;
        if (auto* nib = cell->GetComponent<NibGeneric>()) {
            // Index and row are written before OnButtonIndexChanged is called, so that the button
            // finds its new place when it is told of the change.
            nib->index = places[i].index;
            nib->row = places[i].row;
        }
        if (auto* button = cell->GetComponent<BreedButton>()) button->OnButtonIndexChanged();
        cell->transform().SetLocalPosition({places[i].x, places[i].y, 0});
    }
    // The limit follows the number of entries, not the number of cells, since the grid may hold
    // far fewer cells than there are animals or saved creatures. It is set before Initialize runs.
    grid->max_scroll = ShowsSavedCreatures(breeder_state)
                           ? BreedMaxScrollForSaved(shape, static_cast<int32_t>(saved_animal_ids.size()))
                           : BreedMaxScrollForAnimals(shape, static_cast<int32_t>(all_live_animals_quick_lookup.size()));
    grid->Initialize();
}

// Puts the buttons back to the unselected colour and gives them the lock picture of the current
// pick, which differs between dad and mom. Buttons without a background or lock object are passed
// over.
void MainController::RecolorAllButtons(std::shared_ptr<const engine::Sprite> new_sprite) {
    const auto* scheme = &ColorSchemeControl::Current();
    for (BreedButton* button : GridButtons(*this)) {
        if (button->background_image && scheme) button->background_image->color = scheme->button_deselected;
        if (button->locked_) {
            if (auto* image = button->locked_->GetComponent<engine::Image>()) image->sprite = new_sprite;
        }
    }
}

void MainController::BlobbleAllButtons() {
    // One sound for the whole grid; only the movement is started per button.
    if (auto* audio = AudioControl::Instance.get()) audio->BreedButtonsBoing();
    for (BreedButton* button : GridButtons(*this)) {
        if (auto* blob = button->GetComponent<Blobblable>()) blob->Blobble();
    }
}

void MainController::PopAllBreedButtons(bool pop_sfx) {
    if (pop_sfx) {
        if (auto* audio = AudioControl::Instance.get()) audio->BreedButtonsPop(12);
    }
    const auto buttons = GridButtons(*this);
    std::vector<int32_t> indices;
    for (BreedButton* button : buttons) {
        const auto* nib = button->GetComponent<NibGeneric>();
        // A button without a NibGeneric still adds an entry, -1, so that indices, delays and
        // buttons stay in step for the loop below.
        indices.push_back(nib ? nib->index : -1);
    }
    const auto delays = PopDelays(indices);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (auto* blob = buttons[i]->GetComponent<Blobblable>()) blob->Pop(delays[i]);
    }
    // The fades would otherwise hang over an empty area; ShowButtonMaskEdgeFades brings them back
    // with the next grid.
    for (const auto* strip : {&mask_fade_upper, &mask_fade_lower}) {
        if (*strip) (*strip)->gameObject().SetActive(false);
    }
}

// Returning early does not hide the strips, it only leaves them as they are. On a tablet they stay
// off in these three states because PopAllBreedButtons switched them off before.
void MainController::ShowButtonMaskEdgeFades() {
    const bool tablet_pick = ScreenResolutionUtils::is_tablet() &&
                             (breeder_state == breeder_state_t::pick_a_dad || breeder_state == breeder_state_t::pick_a_mom ||
                              breeder_state == breeder_state_t::saved_animals_view_);
    if (tablet_pick) return;
    for (const auto* strip : {&mask_fade_upper, &mask_fade_lower}) {
        if (*strip) (*strip)->gameObject().SetActive(true);
    }
}

void MainController::SetScrollFaders(float) {
    // The fade strips take the background's colours, which the animated gradient (a later screen) provides.
}

void MainController::DeselectCurrButton() {
    engine::GameObject* selected = prev_clicked_breeder_button.get();
    // Both parts of the selection are cleared before Redraw, so that the button no longer finds
    // itself selected when it draws. They are cleared even if the button object is gone, and
    // PressNext then asks for a new pick.
    prev_clicked_breeder_button = nullptr;
    prev_clicked_breeder_animal.clear();
    if (!selected) return;
    if (auto* animation = selected->GetComponent<engine::Animation>()) animation->Stop();
    if (auto* button = selected->GetComponent<BreedButton>()) button->Redraw();
}

// Searches only the cells that exist now, by the animal each one currently shows. Null is
// therefore a normal answer for an animal that no cell is showing.
BreedButton* MainController::FindBreedButton(const std::string& animal) const {
    for (BreedButton* button : GridButtons(*this)) {
        if (button->animal_name == animal) return button;
    }
    return nullptr;
}

// Does nothing if no cell shows the animal. A failure while assigning the picture is logged and
// goes no further, so one bad image does not interrupt the caller.
void MainController::LoadMiniButtonGraphic(const std::string& animal) {
    BreedButton* button = FindBreedButton(animal);
    if (!button) return;
    try {
        if (auto* resources = ResourceControl::Instance.get()) resources->AssignButtonSprite(animal, button->animal_image);
    } catch (const std::exception& error) {
        LogError(error.what());
    }
}

// ---------------------------------------------------------------------------
// What the screen looks up in the shipped scene and templates.

ZORBEL_ASSET_CONTRACT(CombiningScreen) {
    // The hub must exist when this contract runs, as the instance is dereferenced without a test.
    const MainController& hub = *MainController::Instance;
    contract.Reference("MainController.breed_dad_graphic_", hub.breed_dad_graphic_);
    contract.Reference("MainController.breed_mom_graphic", hub.breed_mom_graphic);
    contract.Reference("MainController.dad_animal_", hub.dad_animal_);
    contract.Reference("MainController.mom_animal", hub.mom_animal);
    contract.Reference("MainController.loading_dad_spinner", hub.loading_dad_spinner);
    contract.Reference("MainController.loading_mom_spinner", hub.loading_mom_spinner);
    contract.Reference("MainController.spr_no_animal_set", hub.spr_no_animal_set);
    contract.Reference("MainController.switch_breed_states_animation", hub.switch_breed_states_animation);
    contract.Reference("MainController.animal_animation_commands", hub.animal_animation_commands);
    contract.Reference("MainController.animal_name", hub.animal_name);
    contract.Reference("MainController.animal_name2", hub.animal_name2);
    contract.Reference("MainController.animal_name_bg", hub.animal_name_bg);
    contract.Reference("MainController.animal_name_bg2", hub.animal_name_bg2);
    contract.Reference("MainController.breed_scroll_region", hub.breed_scroll_region);
    contract.Reference("MainController.breed_buttons_parent", hub.breed_buttons_parent);
    contract.Reference("MainController.breed_buttons_mask", hub.breed_buttons_mask);
    contract.Reference("MainController.mask_fade_upper", hub.mask_fade_upper);
    contract.Reference("MainController.mask_fade_lower", hub.mask_fade_lower);
    contract.Reference("MainController.sprite_locked_dad", hub.sprite_locked_dad);
    contract.Reference("MainController.sprite_locked_mom", hub.sprite_locked_mom);
    contract.Reference("MainController.breed_button_bg_white", hub.breed_button_bg_white);
    contract.Reference("MainController.breed_button_bg_fighter_selected", hub.breed_button_bg_fighter_selected);

    // Children and clips listed from here on are those this screen looks up by name at run time,
    // such as the circle recoloured in EnterDadScreen. A name changed in the code has to be
    // changed here as well.
    contract.Object("MainController.bg_circle", hub.bg_circle.get(), {.children = {{"circle", "Image"}}, .clips = {"menu_show_center"}});
    contract.Object("the dad picture", hub.breed_dad_graphic_.get(), {.clips = {"Animal Graphic - Initial Appear"}});
    contract.Object("the mom picture", hub.breed_mom_graphic.get(), {.clips = {"Animal Graphic - Show"}});
    contract.Object("the header plate", HeaderPlate(hub.animal_name),
                    {.clips = {"Animal Name - Appear", "Animal Name - Disappear"}});
    // A missing Animation is already covered by the reference entry above; the test only avoids
    // dereferencing it. The clips are listed although PlayTransition can do without them, since a
    // missing one means the screen jumps instead of moving.
    if (const engine::Animation* transitions = hub.switch_breed_states_animation.get()) {
        contract.Object("the transition clips' object", &transitions->gameObject(),
                        {.clips = {kSwapToMom, kCancelMom, kCancelDad, kResultV1, kResultV1Tablet}});
    }
    // The CanvasGroup is expected on the window itself here, because this window is the button; in
    // the window with the back icon it sits on the child.
    contract.Window(kNextWindow, {.children = {{"Text", "Text"}}, .components = {"CanvasGroup"}});
    contract.Window(kNextWithBackWindow, {.children = {{"Next Button", "CanvasGroup"}, {"Next Button/Text", "Text"}, {"back", "Image"}}});
}

}  // namespace zorbel
