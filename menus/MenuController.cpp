/*
 * Shows, hides and recolours the main menu and sends its button presses on to the other screens.
 * An accepted press goes through LeaveMenu, which locks the buttons and starts the hide
 * transition, while the next screen is told to open after hand_over_delay. The way back is
 * LeaveScreenForMenu: after a delay, ReturnToMenu clears up what other screens left and calls
 * ShowMenu, whose button cascade unlocks the buttons at its end. The flag
 * menu_buttons_can_be_pressed ties these together, as the presses that leave the menu are refused
 * while it is false.
 */
#include "menus/MenuController.h"

#include "content/VideoDriverNew.h"
#include "core/BreedControl.h"
#include "core/ResultControl.h"
#include "core/SavedGridControl.h"
#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorUtils.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/PopupController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/AchievementsControl.h"
#include "menus/JournalControl.h"
#include "menus/MenuButtonNew.h"
#include "menus/RewardsControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/TradeControl.h"

namespace zorbel {
namespace {

// Stops the object's clip and plays `clip`, its "(tablet)" form on a screen wider than tall.
void PlayPictureAreaClip(const std::string& clip) {
    BreedControl* breed = BreedControl::Instance.get();
    engine::Animation* animation = breed ? breed->switch_breed_states_animation.get() : nullptr;
    if (!animation) return;
    animation->Stop();
    // Each clip named by a caller thus needs a second one with " (tablet)" added to its name; the
    // MainMenu contract below lists both forms.
    animation->Play(ScreenResolutionUtils::is_tablet() ? clip + " (tablet)" : clip);
}

// An empty reference, or an object without a CanvasGroup, is passed over.
void SetGroupAlpha(const engine::Ref<engine::GameObject>& object, float alpha) {
    if (auto* group = object ? object->GetComponent<engine::CanvasGroup>() : nullptr) group->alpha = alpha;
}

MenuButtonNew* LookOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<MenuButtonNew>() : nullptr;
}

// Colours the label and the icon only. The background belongs to the colour scheme and is set by
// PaintMenuButtons.
void Tint(const engine::Ref<engine::GameObject>& button, engine::Color color) {
    if (MenuButtonNew* look = LookOf(button)) {
        if (look->text) look->text->color = color;
        if (look->icon) look->icon->color = color;
    }
}

int32_t SavedCreatures() {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    // Without a SavedGridControl the count is 0, so Trade and Arena are refused and not opened
    // with nothing to choose from.
    return saved_grid ? saved_grid->NumSavedCreatures() : 0;
}

// The popup of a refused press: an OK popup without an action.
void Refuse(const std::string& header, const std::string& body, PopupController::popup_color color) {
    // Callers return right after this and before LeaveMenu, so the menu stays open and its buttons
    // stay pressable.
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupOkay(header, body, color, nullptr, "OKAY");
}

}  // namespace

void MenuController::Reflect(engine::TypeBuilder<MenuController>& type) {
    type.Field("generic_back_to_menu_button", &MenuController::generic_back_to_menu_button)
        .Field("menu_top", &MenuController::menu_top)
        .Field("menu_bottom", &MenuController::menu_bottom)
        .Field("menu_time_and_cogs", &MenuController::menu_time_and_cogs)
        .Field("settings_cog", &MenuController::settings_cog)
        .Field("menu_letters_colorize", &MenuController::menu_letters_colorize)
        .Field("sparkles_col1", &MenuController::sparkles_col1)
        .Field("sparkles_col2", &MenuController::sparkles_col2)
        .Field("countdown_text", &MenuController::countdown_text)
        .Field("spr_icon_home", &MenuController::spr_icon_home)
        .Field("spr_icon_back", &MenuController::spr_icon_back)
        .Field("menu_button_create", &MenuController::menu_button_create)
        .Field("menu_button_saved", &MenuController::menu_button_saved)
        .Field("menu_button_trade", &MenuController::menu_button_trade)
        .Field("menu_button_arena", &MenuController::menu_button_arena)
        .Field("menu_button_almanac", &MenuController::menu_button_almanac)
        .Field("menu_button_legacy", &MenuController::menu_button_legacy)
        .Field("menu_button_achieves", &MenuController::menu_button_achieves)
        .Field("menu_button_more", &MenuController::menu_button_more)
        .Field("menu_button_BEGIN", &MenuController::menu_button_BEGIN)
        .Field("menu_welcome_text", &MenuController::menu_welcome_text)
        .Field("text_music_disabled", &MenuController::text_music_disabled)
        .Field("text_sfx_disabled", &MenuController::text_sfx_disabled)
        .Field("text_language", &MenuController::text_language)
        .Field("text_show_error_log", &MenuController::text_show_error_log)
        .Method("PressCreateCreatures", &MenuController::PressCreateCreatures)
        .Method("PressViewSavedCreatures", &MenuController::PressViewSavedCreatures)
        .Method("PressTrade", &MenuController::PressTrade)
        .Method("PressArena", &MenuController::PressArena)
        .Method("PressJournal", &MenuController::PressJournal)
        .Method("PressRewards", &MenuController::PressRewards)
        .Method("PressAchievments", &MenuController::PressAchievments)
        .Method("PressMoreStuff", &MenuController::PressMoreStuff)
        .Method("PressVideos", &MenuController::PressVideos)
        .Method("PressShiny", &MenuController::PressShiny)
        .Method("PressSettingsCog", &MenuController::PressSettingsCog)
        .Method("PressExitMoreStuff", &MenuController::PressExitMoreStuff)
        .Method("PressMoreAppsByCreator", &MenuController::PressMoreAppsByCreator)
        .Method("PressTransfer", &MenuController::PressTransfer)
        .Method("PressCommunity", &MenuController::PressCommunity)
        .Method("PressEnableDisableMusic", &MenuController::PressEnableDisableMusic)
        .Method("PressEnableDisableSFX", &MenuController::PressEnableDisableSFX)
        .Method("ToggleShowErrorLog", &MenuController::ToggleShowErrorLog)
        .Method("PressDebugMode", &MenuController::PressDebugMode)
        .Method("PressViewPrivacyPolicy", &MenuController::PressViewPrivacyPolicy)
        .Method("PressManagePrivacySettings", &MenuController::PressManagePrivacySettings)
        .Method("UsernameInputUpdated", &MenuController::UsernameInputUpdated)
        .Method("PressContinueOnUsernameScreen", &MenuController::PressContinueOnUsernameScreen)
        .Method("PressHomeOnUsernameScreen", &MenuController::PressHomeOnUsernameScreen)
        .Method("PressSort", &MenuController::PressSort)
        .Method("PressViewSavedAnimalStats", &MenuController::PressViewSavedAnimalStats)
        .Method("PressBackOutOfSavedInfobar", &MenuController::PressBackOutOfSavedInfobar)
        .Method("FinishedSearchEditString", &MenuController::FinishedSearchEditString)
        .Method("PressDeleteSavedAnimal", &MenuController::PressDeleteSavedAnimal)
        .Method("BackOutOfSavedScreen", &MenuController::BackOutOfSavedScreen);
}

void MenuController::Init() {}

// ------------------------------------------------------------ showing and hiding

void MenuController::ShowMenu(bool first_playthrough_menu) {
    // The steps down to the buttons are the same for both kinds of menu. The first start then
    // returns early, so it never runs the button cascade.
    SetActive(menu_top, true);
    ResultControl* result = ResultControl::Instance.get();
    if (result && result->result_animal) result->result_animal->gameObject().SetActive(true);
    PlayPictureAreaClip("Animal Graphics - Menu Appear");
    if (auto* videos = VideoDriverNew::Instance.get()) videos->PlayMenuClips();
    menu_open = true;
    PlaySfx("wobble", 1.2f, 0.66f);
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(DebugCanvasLines::main_menu_top_line_percent,
                                                   DebugCanvasLines::main_menu_middle_line_height);
        lines->RunReArrangers({"ReArrangeMenuBottom", "ReArrangeBreederGraphics"});
    }
    SetActive(menu_bottom, true);
    if (auto* translations = TranslationControl::Instance.get()) translations->TranslateMenuElements();

    // The regular buttons and the Begin pair exclude each other: the same flag switches one set on
    // and the other off.
    for (const auto* button : MenuButtons()) SetActive(*button, !first_playthrough_menu);
    SetActive(menu_button_BEGIN, first_playthrough_menu);
    SetActive(menu_welcome_text, first_playthrough_menu);
    if (first_playthrough_menu) {
        // The first start offers Begin alone, at once; the clock and the cogs come later.
        SetMenuButtonsPressable(true);
        return;
    }
    // Hands the flag its own value, which permits nothing new but brings the Button components in
    // line with it. After LeaveMenu the flag is false, so the buttons stay locked until the
    // cascade started below has finished.
    SetMenuButtonsPressable(menu_buttons_can_be_pressed);
    StartRoutine(CascadeMenuButtons(clip_button_show));
    SetActive(menu_time_and_cogs, true);
    // The text's parent is switched, not the text alone, matching StartHideMenuTransition, which
    // turns the same parent off.
    if (countdown_text) countdown_text->gameObject().parent()->SetActive(true);
    SetActive(settings_cog, true);
}

void MenuController::PlayOnButtons(std::initializer_list<const engine::Ref<engine::GameObject>*> buttons,
                                   const std::string& animation) const {
    // A missing button, or one without a MenuButtonNew, is skipped, so a gap in the scene does not
    // hold up the rest of the cascade.
    for (const auto* button : buttons) {
        if (MenuButtonNew* look = LookOf(*button)) look->PlayAnimation(animation);
    }
}

// Plays one clip over the buttons in five waves, cascade_step apart, so the last wave starts four
// steps after the first. The name is taken by value because the routine goes on after its caller
// has returned, when a reference could point to a string that is gone.
engine::Routine MenuController::CascadeMenuButtons(std::string animation) {
    const bool showing = animation == clip_button_show;
    for (const auto* button : MenuButtons()) {
        // All buttons are prepared before the first wave. Otherwise the later ones would stand
        // fully visible for up to four steps and then vanish to fade in.
        if (auto* clips = *button ? (*button)->GetComponent<engine::Animation>() : nullptr) clips->Stop();
        // The show clip fades the buttons in from nothing.
        if (showing) SetGroupAlpha(*button, 0);
    }
    PlayOnButtons({&menu_button_create}, animation);
    co_await engine::Wait(cascade_step);
    PlayOnButtons({&menu_button_saved, &menu_button_trade}, animation);
    co_await engine::Wait(cascade_step);
    PlayOnButtons({&menu_button_arena}, animation);
    co_await engine::Wait(cascade_step);
    PlayOnButtons({&menu_button_almanac, &menu_button_achieves}, animation);
    co_await engine::Wait(cascade_step);
    PlayOnButtons({&menu_button_legacy, &menu_button_more}, animation);
    // The hide cascade ends here and leaves the buttons locked; unlocking them now would let a
    // press through on a menu that is already leaving.
    if (!showing) co_return;
    // The last wave has only just begun to play, so the buttons stay locked a little longer.
    co_await engine::Wait(cascade_settle);
    SetMenuButtonsPressable(true);
}

void MenuController::SetMenuButtonsPressable(bool pressable) {
    // The flag and the components are set together: the press methods ask the flag, and the Button
    // components carry the same state. Changing one without the other would leave a button that
    // looks ready but ignores the press, or the reverse.
    menu_buttons_can_be_pressed = pressable;
    for (const auto* button : MenuButtons()) {
        if (auto* control = *button ? (*button)->GetComponent<engine::Button>() : nullptr) control->interactable = pressable;
    }
    // Begin is set separately and follows the same lock, so it is also released on the first
    // start.
    if (auto* begin = menu_button_BEGIN ? menu_button_BEGIN->GetComponent<engine::Button>() : nullptr) {
        begin->interactable = pressable;
    }
}

// Takes away the top, the clock and the cog at once, but leaves menu_bottom active, because the
// buttons still have to play their hide clips. FullyHideMenuElements or HideMenuBehindScreen
// switches it off later.
void MenuController::StartHideMenuTransition() {
    SetActive(menu_button_BEGIN, false);
    SetActive(menu_welcome_text, false);
    SetActive(menu_top, false);
    if (countdown_text) countdown_text->gameObject().parent()->SetActive(false);
    SetActive(settings_cog, false);
    // The menu counts as closed from the start of the transition, not from its end.
    menu_open = false;
    PlaySfx("menu_select", 1, 0.66f);
    StartRoutine(CascadeMenuButtons(clip_button_hide));
    PlayPictureAreaClip("Animal Graphics - Exit Save Screen");
    // The next menu clips must not recolour a menu that is going away.
    if (auto* videos = VideoDriverNew::Instance.get()) videos->mid_transition = true;
}

// Removes the menu at once, without clips. Unlike HideMenuBehindScreen it also switches off
// menu_top, so it does not rely on StartHideMenuTransition having run before.
void MenuController::FullyHideMenuElements() {
    SetActive(menu_bottom, false);
    SetActive(menu_time_and_cogs, false);
    SetActive(menu_top, false);
    HideMenuCenter();
}

void MenuController::HideMenuCenter() {
    if (auto* videos = VideoDriverNew::Instance.get()) videos->StopMenuVideo();
}

void MenuController::RecolorMenuElementsOnVideoChanged(engine::Color color_A, engine::Color color_B) {
    const engine::Color grey(0.7f, 0.7f, 0.7f, 1);
    // Only the button tints are matched to the grey; the letters and sparkles below take the
    // clip's colours unchanged.
    const engine::Color a = ColorUtils::MatchDarkness(color_A, grey);
    const engine::Color b = ColorUtils::MatchDarkness(color_B, grey);
    // Four buttons take the first tint and four the second, so both colours of a clip show across
    // the menu. A button added to the menu has to be put in one of the two lists, or it keeps its
    // old colour.
    for (const auto* button : {&menu_button_create, &menu_button_trade, &menu_button_almanac, &menu_button_more}) {
        Tint(*button, a);
    }
    for (const auto* button : {&menu_button_saved, &menu_button_legacy, &menu_button_arena, &menu_button_achieves}) {
        Tint(*button, b);
    }
    for (const auto& image : menu_letters_colorize) {
        // The lists may hold empty slots, so each image is checked before it is coloured.
        if (image) image->color = color_B;
    }
    for (const auto& image : sparkles_col1) {
        if (image) image->color = color_B;
    }
    for (const auto& image : sparkles_col2) {
        if (image) image->color = color_A;
    }
}

void MenuController::RedrawCountdownText() {
    BreedControl* breed = BreedControl::Instance.get();
    // Without the text or the BreedControl there is nothing to draw, and the call simply returns.
    if (!countdown_text || !breed) return;
    countdown_text->SetText(breed->GetCountdownStr("#ffffff"));
    countdown_text->clock = true;
}

// ------------------------------------------------------------ leaving the menu

void MenuController::LeaveMenu(const engine::Gradient& gradient) {
    // Locked before anything else, so a second press during the hide clips cannot open another
    // screen as well. The lock holds until the menu is shown again.
    SetMenuButtonsPressable(false);
    StartHideMenuTransition();
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradient(gradient, 1, true);
}

void MenuController::PressCreateCreatures() {
    // The gate comes first in this and similar presses: one made while the buttons are locked is
    // dropped without a sound or a popup.
    if (!menu_buttons_can_be_pressed) return;
    LeaveMenu(ColorSchemeControl::Current().dad_gradient);
    // The screen is started now but told to wait hand_over_delay, so that the menu's hide clips
    // have time to play.
    if (BreedControl* breed = BreedControl::Instance.get()) breed->GoToDadScreen(hand_over_delay);
}

void MenuController::PressViewSavedCreatures() {
    if (!menu_buttons_can_be_pressed) return;
    LeaveMenu(ColorSchemeControl::Current().base_gradient_backup);
    BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    // The header is white on a tablet layout and dark otherwise.
    const header_text_col_t colour = ScreenResolutionUtils::is_tablet() ? header_text_col_t::white_header_text
                                                                         : header_text_col_t::dark_header_text;
    // The callback holds a bare `this` and may run later, so the controller has to outlive the
    // saved creatures screen.
    ShowSavedCreatures(hand_over_delay, Translated("SAVED CREATURES"), [this] { ShowStatsButtons(); },
                       breeder_state_t::saved_animals_view_, breed->GetHeaderCol(colour));
}

void MenuController::PressTrade() {
    // This refusal is tested ahead of the gate, so its popup appears even while the buttons are
    // locked; the creature count below is looked at only once the gate is open.
    if (LobbyControl::LocalNetworkRefused()) {
        Refuse(Translated("TRADE"), TranslatedArena("Not available yet"), PopupController::popup_color::blue);
        return;
    }
    if (!menu_buttons_can_be_pressed) return;
    // One saved creature is enough: a count of 0 is refused, 1 goes on.
    if (SavedCreatures() < 1) {
        Refuse(Translated("TRADE"), TranslatedTrade("You need to save at least 1 creature before you can Trade!"),
               PopupController::popup_color::lt_grey);
        return;
    }
    LeaveMenu(ColorSchemeControl::Current().trade_gradient);
    if (auto* trade = TradeControl::Instance.get()) trade->GotoTradeScreen(hand_over_delay);
}

void MenuController::PressArena() {
    if (!menu_buttons_can_be_pressed) return;
    // With 2 saved creatures the press is refused, with 3 it goes on. The count is checked before
    // LeaveMenu, because once the hide transition has started only a new ShowMenu brings the menu
    // back.
    if (SavedCreatures() < 3) {
        Refuse(Translated("ARENA"), Translated("You need to save at least 3 creatures before you can play Arena mode!"),
               PopupController::popup_color::lt_grey);
        return;
    }
    LeaveMenu(ColorSchemeControl::Current().arena_gradient);
    if (auto* arena = ArenaControl::Instance.get()) arena->GotoArenaScreen(hand_over_delay);
}

void MenuController::PressJournal() {
    if (!menu_buttons_can_be_pressed) return;
    LeaveMenu(ColorSchemeControl::Current().achieves_gradient);
    if (auto* journal = JournalControl::Instance.get()) journal->DelayedGotoJournalScreen(hand_over_delay);
}

void MenuController::PressRewards() {
    // Even a refused press closes what was open: the rewards come first.
    if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    // Behind the popup's closing on purpose: a locked menu still stops the press from leaving, but
    // the popup is gone either way.
    if (!menu_buttons_can_be_pressed) return;
    LeaveMenu(ColorSchemeControl::Current().legacy_gradient);
    if (auto* rewards = RewardsControl::Instance.get()) rewards->DelayedGotoRewardsScreen(hand_over_delay);
}

void MenuController::PressAchievments() {
    if (!menu_buttons_can_be_pressed) return;
    LeaveMenu(ColorSchemeControl::Current().achieves_gradient);
    if (auto* achievements = AchievementsControl::Instance.get()) {
        achievements->DelayedGotoAchievementsScreen(hand_over_delay);
    }
}

void MenuController::PressMoreStuff() {
    if (!menu_buttons_can_be_pressed) return;
    LeaveMenu(ColorSchemeControl::Current().trade_gradient);
    // This screen is opened by the controller itself, not by another one, and ReturnToMenu
    // destroys its window on the way back.
    ShowMoreStuffScreen(hand_over_delay);
}

// This and the two presses below open a popup over the menu. They neither ask the gate nor call
// LeaveMenu, so they also work during a cascade and leave the menu's state untouched.
void MenuController::PressVideos() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowVideosPopup();
}

void MenuController::PressShiny() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowShinyPopup();
}

void MenuController::PressSettingsCog() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupSettings();
}

// ------------------------------------------------------------ coming back

void MenuController::DelayedReturnToMenu(float delay) { StartRoutine(ReturnToMenu(delay)); }

// Clears up and then shows the menu. It is not told which screen is closing, so it goes through
// the breeding, saved creatures, More Stuff, arena and trade leftovers in turn.
engine::Routine MenuController::ReturnToMenu(float delay) {
    // The wait gives the header's disappear clip, started by LeaveScreenForMenu, time to play
    // before the header is switched off below. Too short a delay would cut it off.
    co_await engine::Wait(delay);
    if (BreedControl* breed = BreedControl::Instance.get()) {
        SetActive(breed->bg_circle, false);
        if (breed->animal_name) breed->animal_name->gameObject().parent()->SetActive(false);
        SetActive(breed->breed_dad_graphic_, false);
        breed->HideBreedButtonsAndClearSavedAnimals();
    }
    auto* videos = VideoDriverNew::Instance.get();
    // The driver is fetched once and used again further down, so it is checked at both places.
    if (videos) videos->StopSavedAnimalVideo(true);
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(more_stuff_window);
    if (auto* arena = ArenaControl::Instance.get()) {
        arena->DestroyRemainingBattleElements();
        arena->HideFighterSelectEntirely();
    }
    if (auto* trade = TradeControl::Instance.get()) trade->HideAnimalSelectEntirely();
    // The result video is stopped before ShowMenu, which starts the menu's own clips through the
    // same driver.
    if (videos) videos->StopResultVideo();
    // A return is never the first start, so the full menu comes up and its cascade unlocks the
    // buttons.
    ShowMenu(false);
}

std::shared_ptr<const engine::Sprite> MenuController::IconSprite(menu_button_icon icon) const {
    // Any icon other than back gets the home sprite.
    return icon == menu_button_icon::back ? spr_icon_back : spr_icon_home;
}

void MenuController::ShowMoreStuffMenuButton(menu_button_icon icon, menu_button_text_col_t menu_button_text_col,
                                             std::function<void()> on_back_pressed) {
    // One back button serves several screens, so each call sets its icon, label, colour and action
    // afresh. The parts are found by name; a missing one is skipped and the others are still set.
    engine::GameObject* button = generic_back_to_menu_button.get();
    engine::GameObject* back = button ? button->Find("Back") : nullptr;
    auto* image = back && back->Find("Image") ? back->Find("Image")->GetComponent<engine::Image>() : nullptr;
    auto* label = back && back->Find("Back To Menu") ? back->Find("Back To Menu")->GetComponent<engine::Text>() : nullptr;
    // Sets the sprite together with its square size, since the two icons differ: 90 a side for
    // back and 75 for home.
    const auto style = [&](const std::shared_ptr<const engine::Sprite>& sprite, float side, const char* text) {
        if (image) {
            image->sprite = sprite;
            image->rectTransform().SetSizeDelta({side, side});
        }
        if (label) label->SetText(Translated(text));
    };
    if (icon == menu_button_icon::back) style(spr_icon_back, 90, "GO BACK");
    if (icon == menu_button_icon::home) style(spr_icon_home, 75, "BACK TO MENU");
    if (button) button->SetActive(true);

    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    // This magenta remains only for a value that has no case below.
    engine::Color colour(1, 0, 1, 1);
    switch (menu_button_text_col) {
        case menu_button_text_col_t::arena_red: colour = scheme.arena_menu_button; break;
        case menu_button_text_col_t::legacy_yellow: colour = engine::Color(0.75f, 0.67f, 0.32f, 1); break;
        case menu_button_text_col_t::achievements_orange: colour = scheme.journal_menu_button; break;
        case menu_button_text_col_t::default_blue: colour = scheme.view_details_button; break;
        case menu_button_text_col_t::trade_blue: colour = scheme.trade_menu_button; break;
    }
    if (label) label->color = colour;
    if (image) image->color = colour;
    // Replaces the action of the screen that used the button before. HideMoreStuffMenuButton only
    // hides the button and leaves the action stored, so a screen that shows the button has to pass
    // its own.
    on_more_stuff_back_pressed = std::move(on_back_pressed);
}

void MenuController::HideMoreStuffMenuButton() { SetActive(generic_back_to_menu_button, false); }

// Meant for when the hide clips are over, as switching off menu_bottom ends whatever its buttons
// still play. menu_top is not touched, because StartHideMenuTransition has already turned it off.
void MenuController::HideMenuBehindScreen() {
    HideMenuCenter();
    SetActive(menu_time_and_cogs, false);
    SetActive(menu_bottom, false);
}

void MenuController::EnterFullScreen(const std::string& header) {
    HideMenuBehindScreen();
    if (BreedControl* breed = BreedControl::Instance.get()) {
        // The header takes the white variant here, whatever the screen's shape, unlike the saved
        // creatures screen.
        breed->FullShowHeader(header, breed->GetHeaderCol(header_text_col_t::white_header_text), "");
    }
}

void MenuController::EnterScreenNeedingName(const std::string& header, username_creation_context_t context,
                                            const std::function<void()>& show_screen) {
    EnterFullScreen(header);
    // Without a stored username the name screen comes up in place of the wanted one. Only the
    // context is passed to it; show_screen is neither called nor kept.
    if (engine::World::Current().prefs().GetString("username", "").empty()) {
        ShowCreateUsernameScreen(context);
    } else if (show_screen) {
        show_screen();
    }
}

void MenuController::LeaveScreenForMenu(float delay) {
    // The back button goes first, because it would otherwise stay pressable during the delay and a
    // second press could start a second return.
    HideMoreStuffMenuButton();
    PlayHeaderDisappear();
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    // Last, since the steps above take effect at once and the rest happens in the routine after
    // the delay.
    DelayedReturnToMenu(delay);
}

void MenuController::PlayHeaderDisappear() {
    BreedControl* breed = BreedControl::Instance.get();
    // The clip sits on the parent of the name text, the same object that ReturnToMenu switches off
    // later.
    engine::GameObject* header = breed && breed->animal_name ? breed->animal_name->gameObject().parent() : nullptr;
    auto* animation = header ? header->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    animation->Stop();
    animation->Play("Animal Name - Disappear");
}

void MenuController::PressExitMoreStuff() {
    // Runs what the current screen gave to ShowMoreStuffMenuButton. The check matters, since
    // calling an empty std::function throws.
    if (on_more_stuff_back_pressed) on_more_stuff_back_pressed();
}

// The menu's scene objects, the clips its buttons play, the shared back
// button's parts and the More Stuff screen.
ZORBEL_ASSET_CONTRACT(MainMenu) {
    // Used without a null check, as is BreedControl further down, so both controllers must exist
    // when this contract runs.
    const MenuController& menu = *MenuController::Instance;
    contract.Reference("MenuController.menu_top", menu.menu_top);
    contract.Reference("MenuController.menu_bottom", menu.menu_bottom);
    contract.Reference("MenuController.menu_time_and_cogs", menu.menu_time_and_cogs);
    contract.Reference("MenuController.settings_cog", menu.settings_cog);
    contract.Reference("MenuController.countdown_text", menu.countdown_text);
    contract.Reference("MenuController.menu_button_BEGIN", menu.menu_button_BEGIN);
    contract.Reference("MenuController.menu_welcome_text", menu.menu_welcome_text);
    contract.Reference("MenuController.spr_icon_home", menu.spr_icon_home);
    contract.Reference("MenuController.spr_icon_back", menu.spr_icon_back);
    contract.Reference("MenuController.text_music_disabled", menu.text_music_disabled);
    contract.Reference("MenuController.text_sfx_disabled", menu.text_sfx_disabled);
    contract.Reference("MenuController.text_language", menu.text_language);
    contract.Reference("MenuController.text_show_error_log", menu.text_show_error_log);
    for (const auto* button : menu.MenuButtons()) {
        contract.Reference("a menu button", *button);
        // These are the parts the cascade and the lock work on: MenuButtonNew plays the clips,
        // CanvasGroup takes the alpha of 0, and Button takes the interactable state. The code
        // skips a missing one silently, so this is where its absence can be noticed.
        contract.Object("a menu button", button->get(),
                        {.components = {"MenuButtonNew", "CanvasGroup", "Button"},
                         .clips = {MenuController::clip_button_show, MenuController::clip_button_hide}});
    }
    // The same paths that ShowMoreStuffMenuButton walks step by step; renaming a child means
    // changing both places.
    contract.Object("the shared back button", menu.generic_back_to_menu_button.get(),
                    {.children = {{"Back/Image", "Image"}, {"Back/Back To Menu", "Text"}}});
    const BreedControl& breed = *BreedControl::Instance;
    contract.Object("the picture area", breed.switch_breed_states_animation ? &breed.switch_breed_states_animation->gameObject() : nullptr,
                    {.clips = {"Animal Graphics - Menu Appear", "Animal Graphics - Menu Appear (tablet)",
                               "Animal Graphics - Exit Save Screen", "Animal Graphics - Exit Save Screen (tablet)"}});
    contract.Object("the header", breed.animal_name ? breed.animal_name->gameObject().parent() : nullptr,
                    {.clips = {"Animal Name - Disappear"}});
    AssetContract::Lookups more_stuff;
    for (const char* button : {"Menu Button - More apps", "Menu Button - Transfer", "Menu Button - Shiny",
                               "Menu Button - Community"}) {
        // Gives paths such as "buttons_parent/Menu Button - Shiny". These buttons carry a
        // MenuButton, not the MenuButtonNew of the main menu.
        more_stuff.children.push_back({std::string("buttons_parent/") + button, "MenuButton"});
    }
    contract.Window(MenuController::more_stuff_window, more_stuff);
    contract.Window(MenuController::username_window, {.children = {{"Text Label", "Text"}, {"InputField", "InputField"}}});
    contract.Window(MenuController::username_buttons_window,
                    {.children = {{"Continue", "CanvasGroup"}, {"Continue/Text", "Text"}}});
}

namespace {

// Passes a clip's two colours to the menu, and drops them when there is no menu.
void RecolorForMenuClip(engine::Color color_A, engine::Color color_B) {
    if (MenuController* menu = MenuController::Instance.get()) menu->RecolorMenuElementsOnVideoChanged(color_A, color_B);
}

// The menu's buttons sit on the scheme's button colour.
void PaintMenuButtons(const ColorSchemeTemplate& scheme) {
    const MenuController* menu = MenuController::Instance.get();
    if (!menu) return;
    for (const auto* button : menu->MenuButtons()) {
        engine::GameObject* object = button->get();
        const auto* look = object ? object->GetComponent<MenuButtonNew>() : nullptr;
        // Only the background is painted. The label and the icon keep the tint of the current
        // clip, so a change of scheme does not undo it.
        if (look && look->bg) look->bg->color = scheme.menu_button_col;
    }
}

// Looks the menu up on each call and gives null when there is none, so users have to check the
// result.
MenuNavigation* LiveMenu() { return MenuController::Instance.get(); }

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MenuController);
ZORBEL_CALLABLE_CONTROLLER(zorbel::MenuController);
// The three hooks from here on are plain functions that fetch the controller when called, so
// registering them does not need a menu to exist yet. They live in an unnamed namespace, so the
// registrations have to stay in this source file.
ZORBEL_PAINTS_WITH_SCHEME(&zorbel::PaintMenuButtons);
ZORBEL_NAVIGATES_MENU(&zorbel::LiveMenu);
ZORBEL_FOLLOWS_MENU_CLIPS(&zorbel::RecolorForMenuClip);
