// The reward popups: a window of its own inside the popup under the grey
// "PERMANENT UNLOCK" or "UNLOCK TOKENS" header, with no callbacks; the
// window's buttons call the rewards screen.
#include "framework/PopupController.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/AssetContract.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

namespace zorbel {
namespace {

// Opens the popups of the rewards flow, from offering an unlock to confirming it, and from asking
// for a recommendation to its success. Each method opens the popup and clears the old callbacks
// first, then creates its own window inside the popup and fills its texts by path. The ask and
// loading popups put an OK action in place after that clearing. Where a window or an object in it
// cannot be found, that part is skipped and the popup stays open. The asset contract at the end
// lists the same windows and paths, so a renamed object has to be changed in both places.
constexpr const char* kInitialInfoWindow = "Rewards - Initial Info";
constexpr const char* kUnlockedAnimalWindow = "Rewards - Unlocked Animal";
constexpr float kInitialInfoHeight = 1650;
constexpr float kUnlockedAnimalHeight = 1225;
constexpr float kRecommendationHeight = 1400;

engine::Text* TextAt(engine::GameObject& window, const char* path) {
    engine::GameObject* object = window.Find(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// Without a colour the label keeps the one it already has, as the token counter and the button
// texts do.
void SetTextAt(engine::GameObject& window, const char* path, const std::string& text, const engine::Color* color = nullptr) {
    if (engine::Text* label = TextAt(window, path)) {
        label->SetText(text);
        if (color) label->color = *color;
    }
}

void SetImageColor(engine::GameObject& object, engine::Color color) {
    if (auto* image = object.GetComponent<engine::Image>()) image->color = color;
}

// Callers open the popup before this, because the window is positioned within it. The result is
// null when there is no WindowControl or the window cannot be found by name.
engine::GameObject* CreatePopupWindow(const char* name) {
    auto* windows = WindowControl::Instance.get();
    if (!windows) return nullptr;
    windows->CreateWindow(name, WindowControl::window_positioning::within_popup);
    return windows->GetWindow(name).get();
}

// Both the drawing code and the asset contract use these names, so a change here reaches both.
constexpr const char* kRewardFrames[] = {"main_icon", "mini_icon_1", "mini_icon_2"};

// The three pictures of a special animal in their scheme-coloured frames.
void DrawRewardPictures(engine::GameObject& window, const std::string& animal_name) {
    engine::GameObject* header = window.Find("Reward Popups Header 2");
    if (!header) return;
    // The pictures are looked up by the untranslated animal name: Fox gives "Fox", "Fox 2" and
    // "Fox 3", in the order of kRewardFrames.
    const std::pair<const char*, std::string> frames[] = {{kRewardFrames[0], animal_name},
                                                          {kRewardFrames[1], animal_name + " 2"},
                                                          {kRewardFrames[2], animal_name + " 3"}};
    auto* resources = ResourceControl::Instance.get();
    for (const auto& [frame_name, picture] : frames) {
        engine::GameObject* frame = header->Find(frame_name);
        if (!frame) continue;
        // The frame is coloured before its picture is looked for, so it gets its colour even when
        // the picture cannot be assigned.
        SetImageColor(*frame, ColorSchemeControl::Current().breed_circle_col);
        engine::GameObject* image = frame->Find("Image");
        auto* target = image ? image->GetComponent<engine::Image>() : nullptr;
        if (resources && target) resources->AssignRewardSprite(picture, target);
    }
}

}  // namespace

// Callbacks are cleared on every opening, so an OK action left by an earlier popup cannot run from
// this one. A caller that wants its own action must therefore set it after this call.
void PopupController::OpenRewardPopup(popup kind, const std::string& header_text, float height) {
    OpenMessage(kind, header_text, col_game_lt_grey);
    DrawPopupHeight(height);
    ClearCallbacks();
}

void PopupController::ShowPopupRewardInitialInfo(const std::string& animal_name, const std::string& tokens_held_text,
                                                 bool can_unlock) {
    OpenRewardPopup(popup::reward_initial_info, TranslatedRewards("PERMANENT UNLOCK"), kInitialInfoHeight);
    // The popup's own button closes it without unlocking anything.
    ShowOkayButton("OKAY");
    engine::GameObject* window = CreatePopupWindow(kInitialInfoWindow);
    if (!window) return;
    DrawRewardPictures(*window, animal_name);
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    std::string body = TranslatedRewards("Permanently Unlock ANIMAL_NAME, and it will always be available in the game!");
    // The name goes in after translation, so each translation has to keep the word ANIMAL_NAME.
    // For an animal whose translated name is Fox, the English text begins "Permanently Unlock Fox,
    // and".
    engine::ReplaceAll(body, "ANIMAL_NAME", TranslatedAnimal(animal_name));
    SetTextAt(*window, "body", body, &scheme.popup_body_text);
    for (const char* box : {"Cost", "Your"}) {
        if (engine::GameObject* object = window->Find(box)) SetImageColor(*object, scheme.subscribe_fill);
    }
    SetTextAt(*window, "Cost/Text", TranslatedRewards("Cost:"), &scheme.reward_upper_buttons_text_col);
    SetTextAt(*window, "Your/Text", TranslatedRewards("You Have:"), &scheme.reward_upper_buttons_text_col);
    SetTextAt(*window, "Your/Token Counter/black circle/Text", tokens_held_text);
    SetTextAt(*window, "bottom buttons/send receive/Text", TranslatedRewards("UNLOCK"));
    if (engine::GameObject* unlock = window->Find("bottom buttons/send receive")) {
        auto* group = unlock->GetComponent<engine::CanvasGroup>();
        // The group is added only when the button has none, so a button that already has one is
        // not given a second.
        if (!group) group = &unlock->AddComponent<engine::CanvasGroup>();
        // Only the opacity depends on can_unlock. The button stays active, and nothing here stops
        // a press on it.
        group->alpha = can_unlock ? 1.0f : 0.2f;
    }
}

void PopupController::ShowPopupRewardUnlockedAnimal(const std::string& animal_name) {
    OpenRewardPopup(popup::reward_unlocked_animal, TranslatedRewards("PERMANENT UNLOCK"), kUnlockedAnimalHeight);
    ShowOkayButton("OKAY");
    engine::GameObject* window = CreatePopupWindow(kUnlockedAnimalWindow);
    if (!window) return;
    DrawRewardPictures(*window, animal_name);
    std::string body = TranslatedRewards("ANIMAL_NAME is now permanently unlocked!");
    engine::ReplaceAll(body, "ANIMAL_NAME", TranslatedAnimal(animal_name));
    SetTextAt(*window, "body", body, &ColorSchemeControl::Current().popup_body_text);
}

// ------------------------------------------------------------ the recommendation

void PopupController::ShowPopupRewardSendReceiveAsk(const std::string& header_text, const std::string& body_text,
                                                    popup_color header_color, Action on_click_okay) {
    // OpenRewardPopup is not used here, since it fixes the header to grey and takes a set height,
    // while this popup has a header colour of the caller's choosing and a body text.
    OpenMessage(popup::reward_send_receive_ask, header_text, GetPopupColor(header_color));
    DrawBodyText(body_text, button_bottom_spacing);
    ClearCallbacks();
    // This has to come after ClearCallbacks, which would otherwise wipe the action just stored.
    popup_function_okay = std::move(on_click_okay);
    // Its OK closes it, so the player may leave without sending anything.
    ShowOkayButton("OKAY");
    if (engine::GameObject* window = CreatePopupWindow("Popup - Reward SendReceive")) {
        SetTextAt(*window, "send receive/Text", TranslatedRewards("SEND/RECEIVE RECOMMENDATION"));
    }
}

void PopupController::ShowPopupRewardPickWho(const std::string& friend_name) {
    OpenRewardPopup(popup::reward_pick_who, TranslatedRewards("UNLOCK TOKENS"), kRecommendationHeight);
    engine::GameObject* window = CreatePopupWindow("Rewards - page Pick Who");
    if (!window) return;
    const engine::Color& body = ColorSchemeControl::Current().popup_body_text;
    SetTextAt(*window, "Confirmation Buttons/text", TranslatedRewards("Who is recommending to who?"), &body);
    // PLAYER_NAME is replaced after translation, so both sentences need to keep that word in every
    // language, wherever their grammar puts it.
    SetTextAt(*window, "Confirmation Buttons/I recommend/Text",
              InsertOutsideText(TranslatedRewards("I am recommending Zorbel to PLAYER_NAME"), "PLAYER_NAME", friend_name));
    SetTextAt(*window, "Confirmation Buttons/They recommend/Text",
              InsertOutsideText(TranslatedRewards("PLAYER_NAME is recommending Zorbel to me"), "PLAYER_NAME", friend_name));
}

void PopupController::ShowPopupRewardLoading(const std::string& loading_bar_str, Action on_give_up) {
    OpenRewardPopup(popup::reward_loading, TranslatedRewards("UNLOCK TOKENS"), kRecommendationHeight);
    // With an empty action no button is shown by this method, so the player gets GO BACK only when
    // there is something for it to do. The test comes before the move, which may leave on_give_up
    // empty.
    if (on_give_up) {
        popup_function_okay = std::move(on_give_up);
        ShowOkayButton("GO BACK");
    }
    if (engine::GameObject* window = CreatePopupWindow("Rewards - page Loading")) {
        SetTextAt(*window, "Waiting/Text", loading_bar_str, &ColorSchemeControl::Current().popup_body_text);
    }
}

void PopupController::ShowPopupRewardSuccess() {
    OpenRewardPopup(popup::reward_success, TranslatedRewards("UNLOCK TOKENS"), kRecommendationHeight);
    ShowOkayButton("OKAY");
    engine::GameObject* window = CreatePopupWindow("Rewards - page Success");
    if (!window) return;
    // The icon is itself a piece of text, and two of them follow the sentence about the tokens on
    // the same line.
    const std::string icon = GetRewardTokenEmoji();
    const std::string text =
        Translated("Success!") + "\n\n" + TranslatedRewards("Both of you have received 1 Unlock Token!") + " " + icon + icon;
    SetTextAt(*window, "Success/Text", Translated(text), &ColorSchemeControl::Current().popup_body_text);
}

// ------------------------------------------------------------ what the popups look up

ZORBEL_ASSET_CONTRACT(RewardPopups) {
    // Each frame adds two entries, itself and the Image inside it, so the three frames give six.
    // Both windows that call DrawRewardPictures start from a copy of this list.
    std::vector<AssetContract::Child> pictures;
    for (const char* frame : kRewardFrames) {
        pictures.push_back({std::string("Reward Popups Header 2/") + frame, "Image"});
        pictures.push_back({std::string("Reward Popups Header 2/") + frame + "/Image", "Image"});
    }
    AssetContract::Lookups initial_info{.children = pictures};
    // The unlock button's CanvasGroup is not listed, because the code adds one when it is missing.
    // "Cost" and "Your" are listed as images as well as through their texts, since their
    // backgrounds are coloured.
    initial_info.children.insert(initial_info.children.end(),
                                 {{"body", "Text"}, {"Cost", "Image"}, {"Cost/Text", "Text"}, {"Your", "Image"},
                                  {"Your/Text", "Text"}, {"Your/Token Counter/black circle/Text", "Text"},
                                  {"bottom buttons/send receive", "Button"}, {"bottom buttons/send receive/Text", "Text"}});
    contract.Window(kInitialInfoWindow, initial_info);
    AssetContract::Lookups unlocked{.children = pictures};
    unlocked.children.push_back({"body", "Text"});
    contract.Window(kUnlockedAnimalWindow, unlocked);
    // The Button entries here and in the next window name components that the code above never
    // fetches; it only sets the texts beneath them.
    contract.Window("Popup - Reward SendReceive", {.children = {{"send receive", "Button"}, {"send receive/Text", "Text"}}});
    contract.Window("Rewards - page Pick Who",
                    {.children = {{"Confirmation Buttons/text", "Text"}, {"Confirmation Buttons/I recommend", "Button"},
                                  {"Confirmation Buttons/I recommend/Text", "Text"},
                                  {"Confirmation Buttons/They recommend", "Button"},
                                  {"Confirmation Buttons/They recommend/Text", "Text"}}});
    contract.Window("Rewards - page Loading", {.children = {{"Waiting/Text", "Text"}}});
    contract.Window("Rewards - page Success", {.children = {{"Success/Text", "Text"}}});
}

}  // namespace zorbel
