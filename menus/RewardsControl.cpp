/*
 * Draws the Unlock Tokens held, the special animals they open and the sources that give them, and
 * carries out the spending of a token. Clicking an animal only records its key and opens a popup;
 * UnlockReward later spends on that recorded key, so the click has to come first. Drawing reads
 * the stored state afresh each time and nothing updates by itself, which is why a purchase ends
 * with redraws. The click handlers of the token sources here only explain or report and pay
 * nothing.
 */
#include "menus/RewardsControl.h"

#include "framework/LogError.h"
#include "core/LiveAnimal.h"
#include "core/RewardTokens.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ResourceControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/PopupController.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/AchievementsControl.h"

namespace zorbel {
namespace {

// Null when the window is not up, which lets the redraw methods be called at any time and do
// nothing while the screen is closed.
engine::GameObject* LiveWindow(const char* name) {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// The path is relative to root, with slashes between levels. A missing object or label is passed
// over silently, and a null colour leaves the label's present one, as for the number in
// RedrawTokenCount.
void SetText(engine::GameObject& root, const char* path, const std::string& text, const engine::Color* color = nullptr) {
    engine::GameObject* object = root.Find(path);
    auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    label->SetText(text);
    if (color) label->color = *color;
}

void SetColor(engine::GameObject& root, const char* path, engine::Color color) {
    engine::GameObject* object = root.Find(path);
    if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->color = color;
}

void SetOpacity(engine::GameObject& object, float alpha) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    // The group is added on first use and found again later, so repeated redraws do not pile up
    // components.
    if (!group) group = &object.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}

void PopupSound() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
}

void ShowGreyOkay(const std::string& header, const std::string& body) {
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(header, body, PopupController::popup_color::lt_grey, nullptr, "OKAY");
    }
}

constexpr const AchievementTier& kHardTier = TierOf(Achievement::difficulty_tier::hard);

// The four sources of an Unlock Token: their buttons, titles and flags.
struct TokenSource {
    // The exact name of the object under "Get Tokens". DrawTokenSources and the asset contract
    // both build their lookups from it.
    const char* child;
    const char* title;
    // The stored setting that reads 1 once this source's token has been had.
    const char* flag;
};
// The hard tier's flag is taken from the tier itself, so this table and ClickedHardAchievements
// read the same setting. Taking data() drops the length, so that flag must be null-terminated.
constexpr TokenSource kTokenSources[] = {
    {"Get Token - 8 days in a row", "Play 8 days in a row", "got_8_day_token"},
    {"Get Token - 30 days in a row", "Play 30 days in a row", "got_30_day_token"},
    {"Get Token - Hard Achieves", "Complete All Hard Achievements", kHardTier.reward->flag.data()},
    {"Get Token - Recommend", "Recommend to a friend", "got_recommender_token"},
};

// The icon is appended to text already translated, which keeps it out of the translation keys.
std::string WithTokenIcon(const std::string& text) { return text + " " + PopupController::GetRewardTokenEmoji(); }

}  // namespace

void RewardsControl::Reflect(engine::TypeBuilder<RewardsControl>& type) {
    type.Method("ClickedReward", &RewardsControl::ClickedReward)
        .Method("UnlockReward", &RewardsControl::UnlockReward)
        .Method("ClickedEightDaysInARow", &RewardsControl::ClickedEightDaysInARow)
        .Method("ClickedThirtyDaysInARow", &RewardsControl::ClickedThirtyDaysInARow)
        .Method("ClickedHardAchievements", &RewardsControl::ClickedHardAchievements);
    // The recommendation's handlers are registered next to their own code, so a new one belongs
    // there and not in the list above.
    ReflectRecommendation(type);
}

// ------------------------------------------------------------ drawing

void RewardsControl::RedrawTokenCount() {
    engine::GameObject* window = LiveWindow(bottom_right_window);
    if (!window) return;
    SetText(*window, "bg/You Have", TranslatedRewards("You Have:"), &ColorSchemeControl::Current().popup_body_text);
    SetText(*window, "bg/Token Counter/black circle/Text", UnlockTokenCountText());
}

void RewardsControl::RedrawRewardAnimalButtons() {
    engine::GameObject* window = LiveWindow(main_window);
    engine::GameObject* to_unlock = window ? window->Find("To Unlock") : nullptr;
    if (!to_unlock) return;
    for (std::string_view animal : kSpecialAnimals) {
        const std::string name(animal);
        // The object's name is the prefix plus the animal's key, and the asset contract spells the
        // same prefix again, so a rename has to touch both. An animal without a button is skipped.
        if (engine::GameObject* reward = to_unlock->Find("Reward - " + name)) TranslateOne(*reward, name);
    }
}

void RewardsControl::TranslateOne(engine::GameObject& reward_obj, const std::string& animal_name) {
    const bool unlocked = IsSpecialUnlocked(animal_name);
    // Only the opacity changes. A dimmed button can still be clicked, and ClickedReward then
    // answers with a notice.
    SetOpacity(reward_obj, unlocked ? 0.2f : 1.0f);
    if (engine::GameObject* icon = reward_obj.Find("Reward Icon")) icon->SetActive(!unlocked);
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    SetText(reward_obj, "permanently unlock", TranslatedRewards("Permanently Unlock"), &scheme.reward_button_header_col);
    // Upper case comes after translation, because the lookup needs the key in its own spelling.
    SetText(reward_obj, "animal name", engine::ToUpper(TranslatedAnimal(animal_name)), &scheme.reward_upper_buttons_text_col);
    SetColor(reward_obj, "bg", scheme.reward_buttons_fill);
    SetColor(reward_obj, "bg/trim", scheme.reward_buttons_trim);
}

void RewardsControl::DrawTokenSources() {
    engine::GameObject* window = LiveWindow(main_window);
    if (!window) return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    SetText(*window, "To Unlock/Permanently Unlock",
            WithTokenIcon(TranslatedRewards("Permanently unlock these animals using Unlock Tokens")), &scheme.reward_screen_info_text);
    SetText(*window, "Get Tokens/Header", TranslatedRewards("Get Unlock Tokens:"), &scheme.reward_screen_info_text);
    engine::GameObject* get_tokens = window->Find("Get Tokens");
    if (!get_tokens) return;
    for (const TokenSource& source : kTokenSources) {
        engine::GameObject* button = get_tokens->Find(source.child);
        if (!button) continue;
        SetColor(*button, "bg", scheme.reward_buttons_fill);
        SetColor(*button, "bg/trim", scheme.reward_buttons_trim);
        SetText(*button, "title", TranslatedRewards(source.title), &scheme.reward_lower_buttons_text_col);
        // A setting never written reads 0 and leaves the button at full opacity. The test is the
        // same as in the click handlers, so a dimmed source is one that answers "already
        // unlocked".
        SetOpacity(*button, engine::Prefs().GetInt(source.flag, 0) == 1 ? 0.2f : 1.0f);
    }
}

// ------------------------------------------------------------ spending

void RewardsControl::ClickedReward(const std::string& key) {
    PopupSound();
    // Both refusals come before the key is recorded, so a rejected click leaves
    // last_pressed_unlock as it was.
    if (!IsSpecialAnimal(key)) {
        LogError("ERROR: there is no special animal \"" + key + "\" to unlock");
        return;
    }
    if (IsSpecialUnlocked(key)) {
        ShowGreyOkay(Translated("ERROR"), TranslatedRewards("You have already unlocked that!"));
        return;
    }
    last_pressed_unlock = key;
    // Nothing is spent yet. The last argument is false with 0 tokens and true from 1 upwards.
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupRewardInitialInfo(key, UnlockTokenCountText(), UnlockTokensHeld() > 0);
}

void RewardsControl::UnlockReward() {
    // Only the open unlock popup may spend, and only on an animal still locked:
    // a second press, or one after the popup was replaced, spends nothing.
    auto* popups = PopupController::Instance.get();
    if (!popups || popups->curr_popup != PopupController::popup::reward_initial_info) return;
    // The lock state is tested again because it may have changed since the popup opened, and the
    // recorded key starts out empty. This must stay ahead of SpendUnlockToken, or a token could go
    // with nothing opened for it.
    if (!IsSpecialAnimal(last_pressed_unlock) || IsSpecialUnlocked(last_pressed_unlock)) return;
    // The result of the spending decides, not the count shown when the popup opened. On failure no
    // animal is unlocked and nothing is saved.
    if (!SpendUnlockToken()) {
        ShowGreyOkay(TranslatedRewards("UNLOCK TOKENS"), WithTokenIcon(TranslatedRewards("Not enough Unlock Tokens!")));
        return;
    }
    UnlockSpecial(last_pressed_unlock);
    // A token spent must stay spent and its animal open, whatever happens next.
    SavePrefs("the unlock");
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("reveal3", 1, 0.85f, 0);
    popups->ShowPopupRewardUnlockedAnimal(last_pressed_unlock);
    // Both redraws read the stored state, so they must follow the spending and the unlock. The
    // animal just bought drops to 0.2 opacity and loses its icon.
    RedrawTokenCount();
    RedrawRewardAnimalButtons();
}

// ------------------------------------------------------------ the token sources

namespace {

// The day count comes as text and fills the same sentence for both streaks: "8" gives "for 8 days
// in a row".
void ExplainStreakSource(const char* days) {
    PopupSound();
    std::string body = TranslatedRewards("If you play Zorbel for NUM_DAYS days in a row, you will receive 1 Unlock Token!");
    engine::ReplaceAll(body, "NUM_DAYS", days);
    std::string so_far = TranslatedRewards("So far, you've played for 0 days in a row");
    // The digit 0 is itself the marker, so a translation must keep it and contain no other 0. With
    // 5 days stored the line reads "for <b>5</b> days". It is filled in before being joined to the
    // body; afterwards the 30 of the longer streak would turn into 3<b>5</b>.
    engine::ReplaceAll(so_far, "0", "<b>" + std::to_string(engine::Prefs().GetInt("days_in_a_row", 0)) + "</b>");
    ShowGreyOkay(TranslatedRewards("UNLOCK TOKENS"), WithTokenIcon(body) + "\n\n" + so_far);
}

}  // namespace

void RewardsControl::ClickedEightDaysInARow() {
    // The notice plays its own sound, so this test comes before any PopupSound here, in the other
    // streak and in the hard achievements.
    if (engine::Prefs().GetInt("got_8_day_token", 0) == 1) return ShowTokenAlreadyUnlocked();
    ExplainStreakSource("8");
}

void RewardsControl::ClickedThirtyDaysInARow() {
    if (engine::Prefs().GetInt("got_30_day_token", 0) == 1) return ShowTokenAlreadyUnlocked();
    ExplainStreakSource("30");
}

void RewardsControl::ClickedHardAchievements() {
    if (engine::Prefs().GetInt(kHardTier.reward->flag, 0) == 1) return ShowTokenAlreadyUnlocked();
    PopupSound();
    std::string so_far = TranslatedRewards("So far, you've completed <b>NUM_COMPLETE</b> of the <b>TOTAL</b> Hard Achievements");
    // The bold tags belong to the translated sentence, so plain numbers go in. With 3 complete out
    // of 12 it reads "<b>3</b> of the <b>12</b>".
    engine::ReplaceAll(so_far, "NUM_COMPLETE", std::to_string(engine::Prefs().GetInt(UnlockCountKey(kHardTier), 0)));
    const auto* achievements = AchievementsControl::Instance.get();
    // The total comes from the live controller, unlike the stored count, and shows as 0 while that
    // controller is absent.
    engine::ReplaceAll(so_far, "TOTAL", std::to_string(achievements ? achievements->n_hard_achievements : 0));
    ShowGreyOkay(TranslatedRewards("UNLOCK TOKENS"),
                 WithTokenIcon(TranslatedRewards("If you complete all Hard Achievements, you will receive 1 Unlock Token!")) +
                     "\n\n" + so_far);
}

void RewardsControl::ShowTokenAlreadyUnlocked() {
    PopupSound();
    ShowGreyOkay(TranslatedRewards("UNLOCK TOKENS"), TranslatedRewards("You have already unlocked that Unlock Token!"));
}

// Lists the objects, with the component expected on each, that the drawing code looks up by path.
// Since SetText and SetColor skip a missing object silently, a renamed path has to be changed here
// as well as there.
ZORBEL_ASSET_CONTRACT(Rewards) {
    AssetContract::Lookups main{.children = {{"To Unlock/Permanently Unlock", "Text"}, {"Get Tokens/Header", "Text"}}};
    for (std::string_view animal : kSpecialAnimals) {
        const std::string reward = "To Unlock/Reward - " + std::string(animal);
        main.children.insert(main.children.end(), {{reward, "Button"}, {reward + "/Reward Icon", "Image"},
                                                   {reward + "/permanently unlock", "Text"}, {reward + "/animal name", "Text"},
                                                   {reward + "/bg", "Image"}, {reward + "/bg/trim", "Image"}});
    }
    // Built from the same table as the drawing, so a source added there is covered here too.
    for (const TokenSource& source : kTokenSources) {
        const std::string button = std::string("Get Tokens/") + source.child;
        main.children.insert(main.children.end(), {{button, "Button"}, {button + "/bg", "Image"},
                                                   {button + "/bg/trim", "Image"}, {button + "/title", "Text"}});
    }
    // Handed over only now, after both loops have added their children.
    contract.Window(RewardsControl::main_window, main);
    // The unlock popups show each special animal's three pictures.
    for (std::string_view animal : kSpecialAnimals) {
        // The suffixes give three keys for each animal: the bare name, the name with " 2" and the
        // name with " 3".
        for (const char* suffix : {"", " 2", " 3"}) contract.Asset(ResourceControl::RewardSpriteKey(std::string(animal) + suffix));
    }
    contract.Window(RewardsControl::bottom_right_window,
                    {.children = {{"bg/You Have", "Text"}, {"bg/Token Counter/black circle/Text", "Text"}}});
    // Played when an animal is unlocked and when the recommendation's token is shown.
    contract.Asset(ResourceControl::SoundKey("reveal3"));
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RewardsControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::RewardsControl);
