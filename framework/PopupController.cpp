/*
 * Runs the popup as a small state machine around curr_popup. An opener tears down what the current
 * kind had shown, records the new kind, shows the parts it needs and fills the three callback
 * slots. Teardown follows a table, TeardownOf, so an opener that starts to show another part needs
 * that part in its kind's row as well. A text popup is sized in two steps: height 0 at once, then
 * the real height at the end of the frame, from a routine that teardown stops. The buttons end in
 * CloseByButton, which closes the popup first and calls back afterwards.
 */
#include "framework/PopupController.h"

#include "engine/core/World.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "framework/AssetContract.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/LinkOpener.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <array>
#include <utility>
#include <vector>
#include "framework/AudioControl.h"

namespace zorbel {
namespace {

// Used to create the window, to destroy it and to check its contents, so the three cannot drift
// apart.
constexpr const char* kUpdatesWindow = "Popup - Updates";

// An unset reference is skipped, so a scene that lacks one of the parts still shows the rest of
// the popup.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void ShowObjectOf(const engine::Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Filled at start-up, before any World runs; only read afterwards.
std::vector<PopupWatcher>& PopupWatchers() {
    // A function-local static, because registrations run while other source files initialise their
    // globals, in no fixed order between files. The first caller constructs the list, whichever
    // file it is in.
    static std::vector<PopupWatcher> watchers;
    return watchers;
}

void TellWatchers(bool open) {
    for (PopupWatcher watch : PopupWatchers()) watch(open);
}

// What tearing a popup kind down hides or destroys.
struct Teardown {
    bool okay = false;
    bool header = false;
    bool body = false;
    bool yes_no = false;
    bool spinner = false;
    bool settings = false;  // the information line and the settings buttons
    // Sets the OK button's opacity back to 1, for a kind that fades it.
    bool okay_opacity = false;
    // The window to destroy, by the name it was created with; null when the kind has none.
    const char* window = nullptr;
};

using P = PopupController::popup;

// Every kind has its case and there is no default: the build refuses a kind
// added without its row.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr Teardown TeardownOf(P kind) {
    switch (kind) {
        // With no popup open there is nothing to hide, so a teardown in this state leaves the
        // shared parts alone.
        case P::none: return {};
        case P::processing: return {.header = true, .body = true, .spinner = true};
        case P::language: return {.okay = true, .window = "Popup - Language Buttons"};
        case P::settings: return {.okay = true, .settings = true};
        // Also serves ShowPopupNoEscape, which opens under this kind without showing the OK
        // button; hiding a hidden button changes nothing.
        case P::okay: return {.okay = true, .header = true, .body = true};
        case P::battle_stats: return {.window = "Popup - Arena Stats"};
        case P::journal_hi_res: return {.okay = true, .header = true, .okay_opacity = true, .window = "Journal - Hi Res"};
        case P::sort_by: return {.okay = true, .header = true, .window = "Popup - Sort By"};
        case P::yes_no: return {.header = true, .body = true, .yes_no = true};
        case P::reward_initial_info: return {.okay = true, .header = true, .window = "Rewards - Initial Info"};
        case P::reward_send_receive_ask: return {.okay = true, .header = true, .body = true, .window = "Popup - Reward SendReceive"};
        case P::reward_pick_who: return {.okay = true, .header = true, .window = "Rewards - page Pick Who"};
        case P::reward_loading: return {.okay = true, .header = true, .window = "Rewards - page Loading"};
        case P::reward_success: return {.okay = true, .header = true, .window = "Rewards - page Success"};
        case P::reward_unlocked_animal: return {.okay = true, .header = true, .window = "Rewards - Unlocked Animal"};
        case P::videos: return {.okay = true, .header = true, .window = "Popup - Videos"};
        // No body flag: the message of this popup is a text inside its window and goes away with
        // it.
        case P::update_game: return {.header = true, .yes_no = true, .window = kUpdatesWindow};
        case P::shuffle_tokens: return {.header = true, .body = true, .window = "Popup - Shuffle Tokens"};
        case P::get_shuffle_tokens: return {.okay = true, .window = "Popup - Get Shuffle Tokens"};
        case P::enable_notifications: return {.okay = true, .header = true, .window = "Popup - Notifications"};
        case P::shiny: return {.header = true, .window = "Popup - Shiny"};
        case P::rarity_table: return {.okay = true, .header = true, .window = "Popup - Rarity Table"};
        case P::shiny_congrats: return {.okay = true, .header = true, .window = "Popup - Shiny Congrats"};
        case P::debug_window: return {.okay = true, .settings = true, .window = "Debug Buttons"};
    }
    return {};  // a number that names no kind: none of it is up
}
#pragma GCC diagnostic pop

}  // namespace

void PopupController::Reflect(engine::TypeBuilder<PopupController>& type) {
    type.Field("popup_obj", &PopupController::popup_obj)
        .Field("popup_sub_obj", &PopupController::popup_sub_obj)
        .Field("popup_bg", &PopupController::popup_bg)
        .Field("popup_header_text", &PopupController::popup_header_text)
        .Field("popup_body_text", &PopupController::popup_body_text)
        .Field("popup_okay_button", &PopupController::popup_okay_button)
        .Field("text_okay", &PopupController::text_okay)
        .Field("popup_yesno_buttons", &PopupController::popup_yesno_buttons)
        .Field("text_yes", &PopupController::text_yes)
        .Field("text_no", &PopupController::text_no)
        .Field("popup_transaction_spinner", &PopupController::popup_transaction_spinner)
        .Field("popup_settings_buttons", &PopupController::popup_settings_buttons)
        .Field("versions_text", &PopupController::versions_text)
        .Field("black_fade", &PopupController::black_fade)
        .Field("popup_header_bg", &PopupController::popup_header_bg)
        .Field("spr_header_bg_outline", &PopupController::spr_header_bg_outline)
        .Field("spr_header_bg_filled", &PopupController::spr_header_bg_filled)
        .Field("settings_buttons", &PopupController::settings_buttons)
        .Field("col_game_blue", &PopupController::col_game_blue)
        .Field("col_game_lt_grey", &PopupController::col_game_lt_grey)
        .Field("col_game_purple", &PopupController::col_game_purple)
        .Field("spr_rounded_rect_outline", &PopupController::spr_rounded_rect_outline)
        .Field("spr_rounded_rect_filled", &PopupController::spr_rounded_rect_filled)
        .Field("move_descriptor_template", &PopupController::move_descriptor_template)
        .Method("ShowShinyPopup", &PopupController::ShowShinyPopup)
        .Method("ShowRarityTablePopup", &PopupController::ShowRarityTablePopup)
        .Method("ShowBattleStatsPage1", &PopupController::ShowBattleStatsPage1)
        .Method("ShowBattleStatsPage2", &PopupController::ShowBattleStatsPage2)
        .Field("col_infobar_subtext", &PopupController::col_infobar_subtext)
        .Method("PressPopupOkay", &PopupController::PressPopupOkay)
        .Method("PressPopupYes", &PopupController::PressPopupYes)
        .Method("PressPopupNo", &PopupController::PressPopupNo)
        .Field("col_lang_button_selected", &PopupController::col_lang_button_selected)
        .Field("col_lang_button_deselected", &PopupController::col_lang_button_deselected)
        .Field("col_lang_text_selected", &PopupController::col_lang_text_selected)
        .Field("col_lang_text_deselected", &PopupController::col_lang_text_deselected)
        .Method("HidePopupSimple", &PopupController::HidePopupSimple)
        .Method("ShowPopupLanguage", &PopupController::ShowPopupLanguage)
        .Method("PressChangeLanguage", &PopupController::PressChangeLanguage)
        .Method("ShowPopupSettings", &PopupController::ShowPopupSettings)
        .Method("PressFullScreen", &PopupController::PressFullScreen)
        .Method("ShowVideosPopup", &PopupController::ShowVideosPopup)
        .Method("ClickHeader", &PopupController::ClickHeader)
        .Method("CheckDebugTapCount", &PopupController::CheckDebugTapCount)
        .Method("ShowPopupDebug", &PopupController::ShowPopupDebug)
        .Method("WriteAcceptedTerms", &PopupController::WriteAcceptedTerms)
        .Field("col_sort_by_selected_fill", &PopupController::col_sort_by_selected_fill)
        .Field("col_sort_by_selected_line", &PopupController::col_sort_by_selected_line)
        .Field("col_sort_by_selected_text", &PopupController::col_sort_by_selected_text)
        .Method("ShowPopupSortBy", &PopupController::ShowPopupSortBy)
        .Method("PressSortBy", &PopupController::PressSortBy);
}

bool RegisterPopupWatcher(PopupWatcher watch) {
    // There is no removal and no check for duplicates: a watcher registered twice is called twice
    // for each change.
    PopupWatchers().push_back(watch);
    // The value carries no news. It lets ZORBEL_WATCHES_POPUPS make the call as the initialiser of
    // a global constant.
    return true;
}

// ------------------------------------------------------------ openers

void PopupController::OpenMessage(popup kind, const std::string& header_text, engine::Color header_color) {
    // Must come before curr_popup changes, because the teardown looks up the old kind there.
    // Reversed, it would hide the new kind's parts and leave the old ones on screen.
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    curr_popup = kind;
    // When one message replaces another, watchers hear true again with no false in between, so a
    // watcher must not count openings against closings.
    TellWatchers(true);
    // Shows the popup at height 0 for now; the openers that call this then draw a body text, whose
    // routine sets the real height.
    DrawPopupHeight(0);
    ShowHeader(engine::ToUpper(header_text), header_color);
}

void PopupController::ShowHeader(const std::string& text, engine::Color color) {
    if (!popup_header_text) return;
    // The header band is the text's parent; showing the header shows the band.
    if (engine::GameObject* band = popup_header_text->gameObject().parent()) band->SetActive(true);
    popup_header_text->gameObject().SetActive(true);
    popup_header_text->SetText(text);
    popup_header_text->color = color;
}

void PopupController::ShowPopupOkay(const std::string& header_text, const std::string& body_text,
                                    popup_color header_color, Action on_click_okay, const std::string& okay_text) {
    OpenMessage(popup::okay, header_text, GetPopupColor(header_color));
    Show(popup_okay_button, true);
    DrawBodyText(body_text, button_bottom_spacing);
    // okay_text is the English label and is translated here, unlike the header and body, which
    // arrive translated.
    SetText(text_okay, Translated(okay_text));
    // All three slots are written each time, so an action left by the replaced popup cannot run
    // from this one's button.
    popup_function_yes = nullptr;
    popup_function_no = nullptr;
    popup_function_okay = std::move(on_click_okay);
}

void PopupController::ShowPopupYesNo(const std::string& header_text, const std::string& body_text,
                                     const std::string& yes, const std::string& no, popup_color header_color,
                                     Action on_click_yes, Action on_click_no) {
    OpenMessage(popup::yes_no, header_text, GetPopupColor(header_color));
    Show(popup_yesno_buttons, true);
    DrawBodyText(body_text, button_bottom_spacing);
    // The two labels are shown as passed in, so the caller translates them.
    SetText(text_yes, yes);
    SetText(text_no, no);
    popup_function_yes = std::move(on_click_yes);
    popup_function_no = std::move(on_click_no);
    popup_function_okay = nullptr;
}

void PopupController::ShowPopupNoEscape(const std::string& header_text, const std::string& body_text,
                                        popup_color header_color) {
    OpenMessage(popup::okay, header_text, GetPopupColor(header_color));
    // No button is shown and no slot is filled. The smaller bottom spacing closes up the room that
    // a button would take.
    DrawBodyText(body_text, no_button_bottom_spacing);
    popup_function_yes = nullptr;
    popup_function_no = nullptr;
    popup_function_okay = nullptr;
}

void PopupController::ShowPopupProcessing(const std::string& header, popup_color header_col) {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    Show(popup_transaction_spinner, true);
    curr_popup = popup::processing;
    DrawPopupHeight(0);
    // This header is shown as given; only the headers that go through OpenMessage are put in upper
    // case.
    ShowHeader(header, GetPopupColor(header_col));
    DrawBodyText(Translated("Please wait."), button_bottom_spacing);
    popup_function_yes = nullptr;
    popup_function_no = nullptr;
    popup_function_okay = nullptr;
}

void PopupController::ShowPopupUpdateGame() {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    Show(popup_yesno_buttons, true);
    curr_popup = popup::update_game;
    // The height is fixed because the text sits in the window, and no body routine runs to measure
    // it.
    DrawPopupHeight(update_game_height);
    ShowHeader(Translated("UPDATE"), col_game_lt_grey);
    SetText(text_yes, Translated("YES"));
    SetText(text_no, Translated("NO"));
    // Runs after the popup has closed. NO has no action, so pressing it just closes the popup.
    popup_function_yes = [] { LinkOpener::OpenStorePage(); };
    popup_function_no = nullptr;
    popup_function_okay = nullptr;

    auto* windows = WindowControl::Instance.get();
    // The buttons and their actions are set up by now, so the popup can still be answered and
    // closed when the window cannot be made.
    if (windows == nullptr) return;
    windows->CreateWindow(kUpdatesWindow, WindowControl::window_positioning::within_popup);
    engine::GameObject* window = windows->GetWindow(kUpdatesWindow).get();
    if (window == nullptr) return;
    if (engine::GameObject* body = window->Find("body")) {
        if (auto* text = body->GetComponent<engine::Text>()) {
            text->SetText(Translated("You have not updated your game in a while...") + " " +
                          Translated("Would you like to check if new content is available?"));
        }
    }
    const auto platform = engine::World::Current().device().platform;
    engine::GameObject* android = window->Find("platform_android");
    engine::GameObject* ios = window->Find("platform_ios");
    // Exactly one of the two objects is shown on a phone platform. On any other platform both stay
    // as the window was built.
    if (platform == engine::PlatformKind::Android || platform == engine::PlatformKind::IPhone) {
        if (android) android->SetActive(platform == engine::PlatformKind::Android);
        if (ios) ios->SetActive(platform == engine::PlatformKind::IPhone);
    }
}

// ------------------------------------------------------------ closing

void PopupController::HidePopupSimple() {
    // Runs while curr_popup still names the open kind, which decides what is hidden. The callback
    // slots are left alone here, and CloseByButton depends on that: it takes its callback out
    // after this call.
    DestroyCurrPopupElements();
    curr_popup = popup::none;
    TellWatchers(false);
    Show(popup_obj, false);
}

void PopupController::CloseByButton(Action& pressed) {
    // Closing comes first so that a callback can open another popup. If the callback ran before
    // this, the close would take the new popup down at once.
    HidePopupSimple();
    // The slot is cleared before the callback runs: a callback that opens a
    // new popup with an action on the same button must keep that new action.
    Action callback = std::exchange(pressed, nullptr);
    // An empty slot is a normal case: the button then only closes the popup.
    if (callback) callback();
}

engine::GameObject* PopupController::OpenWindowPopup(popup kind, float height, const char* window) {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    curr_popup = kind;
    TellWatchers(true);
    DrawPopupHeight(height);
    // A caller that wants an action on a button must store it after this function returns, or it
    // is lost here.
    ClearCallbacks();
    auto* windows = WindowControl::Instance.get();
    // Null means there is no window to fill, yet the popup is already open and recorded in
    // curr_popup, so callers must check the result before using it.
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(window, WindowControl::window_positioning::within_popup);
    return windows->GetWindow(window).get();
}

void PopupController::ShowOkayButton(const std::string& english_label) {
    if (popup_okay_button) popup_okay_button->SetActive(true);
    if (text_okay) text_okay->SetText(Translated(english_label));
}

void PopupController::PressPopupOkay() {
    // A refused tap changes nothing: the popup stays open and its OK action stays in the slot for
    // a later tap.
    if (OkayRefused()) return;
    CloseByButton(popup_function_okay);
}
void PopupController::PressPopupYes() { CloseByButton(popup_function_yes); }
void PopupController::PressPopupNo() { CloseByButton(popup_function_no); }

// Hides the parts of the current kind but leaves curr_popup, the callbacks and popup_obj as they
// are. The caller must then either record a new kind or close the popup, as HidePopupSimple does.
void PopupController::DestroyCurrPopupElements() {
    // A body sizing still waiting for the end of the frame belongs to this popup,
    // and so do the arena stats' move boxes still being built.
    StopRoutine(body_sizing_);
    StopMoveDescriptors();
    const Teardown teardown = TeardownOf(curr_popup);
    if (teardown.okay) Show(popup_okay_button, false);
    // The OK button is shared between popups, so a fade left on it would carry over to the next
    // popup that shows it.
    if (teardown.okay_opacity && popup_okay_button) {
        if (auto* group = popup_okay_button->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    }
    if (teardown.header && popup_header_text) {
        // Hiding the band is enough to hide the header text, which is its child.
        if (engine::GameObject* band = popup_header_text->gameObject().parent()) band->SetActive(false);
    }
    if (teardown.body) ShowObjectOf(popup_body_text, false);
    if (teardown.yes_no) Show(popup_yesno_buttons, false);
    if (teardown.spinner) Show(popup_transaction_spinner, false);
    if (teardown.settings) {
        ShowObjectOf(versions_text, false);
        Show(popup_settings_buttons, false);
    }
    if (teardown.window != nullptr) {
        // The window is destroyed rather than hidden, so the next opening creates a fresh one.
        if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(teardown.window);
    }
}

// ------------------------------------------------------------ sizing

void PopupController::DrawPopupHeight(float h) {
    // Sizing also shows the popup. A sizing routine left running after a close would therefore
    // bring the popup back, which is why the teardown stops it.
    Show(popup_obj, true);
    // The box takes the background's height: the header band hangs from its
    // top edge and the buttons stand on its bottom edge, clear of a window's content.
    for (const engine::Ref<engine::GameObject>& sized : {popup_bg, popup_sub_obj}) {
        if (auto* rect = sized ? sized->rectTransform() : nullptr) {
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
        }
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangePopup");
}

float PopupController::popup_height() const {
    // Without a background there is nothing to measure, and the height reads as 0.
    if (!popup_bg || popup_bg->rectTransform() == nullptr) return 0;
    return popup_bg->rectTransform()->rect().height;
}

void PopupController::DrawBodyText(const std::string& body_text, float bottom_spacing) {
    ShowObjectOf(popup_body_text, true);
    SetText(popup_body_text, body_text);
    // Only the latest text may size the popup. If two texts are drawn in one frame, the first
    // routine is dropped before it measures, and the second uses its own bottom spacing.
    StopRoutine(body_sizing_);
    body_sizing_ = StartRoutine(SizeToBodyAtEndOfFrame(bottom_spacing));
}

engine::Routine PopupController::SizeToBodyAtEndOfFrame(float bottom_spacing) {
    // The text is laid out by the end of the frame; its height is exact then.
    co_await engine::EndOfFrame();
    // Checked again after the wait, since the text may have gone in the meantime.
    if (!popup_body_text) co_return;
    const float rendered = popup_body_text->preferredHeight();
    // A text 200 high gives 200 + 296 + 294 = 790 with the button spacing and 200 + 110 + 294 =
    // 604 with the spacing for no button.
    DrawPopupHeight(rendered + bottom_spacing + header_spacing);
    if (auto* rect = popup_body_text->gameObject().rectTransform()) {
        // The offset grows with half the text's height, so that its top edge keeps its place if
        // the pivot is at the middle: a text 200 high goes to -407 and one 400 high to -507.
        rect->SetAnchoredPosition({0, -0.5f * rendered - header_spacing - 13});
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, rendered);
    }
}

// ------------------------------------------------------------ colours and tags

engine::Color PopupController::GetPopupColor(popup_color col) const {
    // Green and red are read from the current colour scheme at each call, while blue, purple and
    // grey are this component's own fields. Grey also serves undefined and any number outside the
    // enum.
    switch (col) {
        case popup_color::blue:
            return col_game_blue;
        case popup_color::green:
            return ColorSchemeControl::Current().popup_header_green;
        case popup_color::red:
            return ColorSchemeControl::Current().popup_header_red;
        case popup_color::purple:
            return col_game_purple;
        default:
            return col_game_lt_grey;
    }
}

// What the inline pictures below show, for readers of the screen.
const engine::SpriteReading kHappyReadings[] = {{"emoji_sheet", "emoji_sheet_0", "🙂"}, {"emoji_sheet", "emoji_sheet_1", "🙂"}};
// The sheet and sprite names repeat those in the tag that GetRewardTokenEmoji returns, and the
// next line those of GetShuffleTokenEmoji. Change a name in both places.
const engine::SpriteReading kRewardTokenReading{"token_sheet", "token_sheet_0", "unlock token"};
const engine::SpriteReading kShuffleTokenReading{"token_sheet", "token_sheet_1", "refresh token"};

std::string PopupController::GetHappyEmoji() {
    // Both sprites that can be chosen here have an entry in kHappyReadings, so a further one needs
    // an entry too.
    return engine::World::Current().device().platform == engine::PlatformKind::IPhone
               ? "<sprite=\"emoji_sheet\" name=\"emoji_sheet_1\">"
               : "<sprite=\"emoji_sheet\" name=\"emoji_sheet_0\">";
}

std::string PopupController::GetRewardTokenEmoji() { return "<sprite=\"token_sheet\" name=\"token_sheet_0\">"; }

std::string PopupController::GetShuffleTokenEmoji() { return "<sprite=\"token_sheet\" name=\"token_sheet_1\">"; }

std::string PopupController::InsertOutsideText(std::string_view text, std::string_view placeholder,
                                               std::string_view outside) {
    // Only the outside text is escaped. Tags in the surrounding text belong to the caller and keep
    // working.
    const std::string escaped = engine::EscapeRichText(outside);
    std::string result;
    std::size_t at = 0;
    // An empty placeholder would be found at every position without moving on, and the loop would
    // never end. It is skipped instead, and the text comes back unchanged.
    while (!placeholder.empty()) {
        const std::size_t found = text.find(placeholder, at);
        if (found == std::string_view::npos) break;
        result.append(text.substr(at, found - at));
        result += escaped;
        // The search goes on in the original text, past the placeholder, so an outside text that
        // contains the placeholder is not expanded again. In "Hi NAME, NAME" the matches are at 3
        // and 9, and `at` moves to 7 and then 13.
        at = found + placeholder.size();
    }
    // Adds what follows the last match, or the whole text if there was none. At the very end this
    // is an empty piece, which substr allows.
    result.append(text.substr(at));
    return result;
}

// Puts the shared parts into the hidden state that the openers start from, whatever the scene was
// saved with. It touches neither popup_obj nor curr_popup.
void PopupController::HideAllOnStart() {
    if (popup_header_text) {
        if (engine::GameObject* band = popup_header_text->gameObject().parent()) band->SetActive(false);
    }
    ShowObjectOf(popup_body_text, false);
    Show(popup_okay_button, false);
    Show(popup_yesno_buttons, false);
    Show(popup_settings_buttons, false);
    Show(popup_transaction_spinner, false);
    ShowObjectOf(versions_text, false);
}

void PopupController::ShowLockedPopup() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    std::string body = Translated("Random animals are available every INSERT_TIME! Come back later and see what's unlocked!");
    // Carries a colour tag that must take effect, so it is put in with a plain replace;
    // InsertOutsideText would escape the tag and show it as text.
    const std::string time = "<color=#" + engine::ToHtmlStringRGB(col_game_blue) + ">" + Translated("3 hours") + "</color>";
    // 11 is the length of INSERT_TIME. Translations have to keep that word as it is: without it
    // the body is shown with no time, and only its first occurrence is replaced.
    if (const size_t at = body.find("INSERT_TIME"); at != std::string::npos) body.replace(at, 11, time);
    // The label stays in English because ShowPopupOkay translates it. With no action given, OK
    // just closes the popup.
    ShowPopupOkay(Translated("LOCKED"), body, popup_color::lt_grey, nullptr, "OKAY");
}

ZORBEL_ASSET_CONTRACT(Popups) {
    // Dereferenced without a check, so an instance must exist by the time this contract runs.
    const PopupController& popups = *PopupController::Instance;
    contract.Reference("PopupController.popup_obj", popups.popup_obj);
    contract.Reference("PopupController.popup_sub_obj", popups.popup_sub_obj);
    contract.Reference("PopupController.popup_bg", popups.popup_bg);
    contract.Reference("PopupController.popup_header_text", popups.popup_header_text);
    contract.Reference("PopupController.popup_body_text", popups.popup_body_text);
    contract.Reference("PopupController.popup_okay_button", popups.popup_okay_button);
    contract.Reference("PopupController.text_okay", popups.text_okay);
    contract.Reference("PopupController.popup_yesno_buttons", popups.popup_yesno_buttons);
    contract.Reference("PopupController.text_yes", popups.text_yes);
    contract.Reference("PopupController.text_no", popups.text_no);
    contract.Reference("PopupController.popup_transaction_spinner", popups.popup_transaction_spinner);
    contract.Reference("PopupController.popup_settings_buttons", popups.popup_settings_buttons);
    contract.Reference("PopupController.versions_text", popups.versions_text);
    // These are the children that ShowPopupUpdateGame looks up by name. It silently skips one it
    // cannot find, so a renamed child would show up here rather than there.
    contract.Window(kUpdatesWindow, {.children = {{"body", "Text"}, {"platform_android", ""}, {"platform_ios", ""}}});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PopupController);
ZORBEL_CALLABLE_CONTROLLER(zorbel::PopupController);
