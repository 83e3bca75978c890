/*
 * Turns a new creation into stored unlock flags, a notification and token payouts.
 * LoadAllAchievements must run first, since it fills the display list and the per-tier counts that
 * unlocking and payout rely on. CheckAchievements gathers stars and grade points into a Creation;
 * Evaluate derives achievement keys from it and passes them to TryUnlockAchievement. That method
 * stores the flag and collects listed achievements in achievements_unlocked_this_round, which the
 * notification and its popup use until the next Evaluate clears it. Tier completion is recomputed
 * from the flags, while a separate flag per reward records that it was paid.
 */
#include "menus/AchievementsControl.h"

#include "core/ResultControl.h"
#include "core/ResultEvents.h"
#include "core/RewardTokens.h"
#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <algorithm>

namespace zorbel {
namespace {

using Tier = Achievement::difficulty_tier;

// The control's fields of each tier, in the order of `kAchievementTiers`.
struct TierFields {
    int32_t AchievementsControl::*loaded;
    engine::Color AchievementsControl::*colour;
    std::shared_ptr<const engine::Sprite> AchievementsControl::*unlocked_icon;
    std::shared_ptr<const engine::Sprite> AchievementsControl::*locked_icon;
};
using Control = AchievementsControl;
// The rows are picked by the numeric value of the tier, so they must follow both the enum and
// `kAchievementTiers`. The assert below compares sizes only: two swapped rows would still compile
// and mix up counts, colours and icons.
constexpr std::array<TierFields, 4> kTierFields = {{
    {&Control::n_easy_achievements, &Control::col_spacer_text_easy, &Control::spr_unlocked_easy, &Control::spr_locked_easy},
    {&Control::n_medium_achievements, &Control::col_spacer_text_medium, &Control::spr_unlocked_medium,
     &Control::spr_locked_medium},
    {&Control::n_hard_achievements, &Control::col_spacer_text_hard, &Control::spr_unlocked_hard, &Control::spr_locked_hard},
    {&Control::n_extreme_achievements, &Control::col_spacer_text_extreme, &Control::spr_unlocked_extreme,
     &Control::spr_locked_extreme},
}};
static_assert(kTierFields.size() == kAchievementTiers.size(), "every tier has its fields");

// Needs a tier numbered 0 to 3, as the index is not checked. The result holds member pointers that
// the caller applies to its own object: for Tier::easy, `this->*FieldsOf(tier).loaded` is
// n_easy_achievements.
const TierFields& FieldsOf(Tier tier) { return kTierFields[static_cast<size_t>(tier)]; }

// The tokens paid through AddRefreshTokens are shown with the shuffle emoji.
std::string TokenIcon(bool unlock_token) {
    return unlock_token ? PopupController::GetRewardTokenEmoji() : PopupController::GetShuffleTokenEmoji();
}

// Each number is also the tail of a key: the tenth creation unlocks "cr10".
constexpr std::array<int32_t, 8> kCreationMilestones = {1, 10, 25, 50, 100, 250, 500, 1000};

// Grade points: above 10 is A- or better, 8 is B-, 11 is A-, 13 is A+.
constexpr int32_t kAPoints = 11;
constexpr int32_t kBPoints = 8;
constexpr int32_t kAPlusPoints = 13;

// Only the stat's name is lowered; callers append the grade as it is, so "Strength" ends up as
// "strength_A+".
std::string StatKeyName(size_t stat) { return engine::ToLower(AchievementsControl::graded_stats[stat]); }

}  // namespace

// ------------------------------------------------------------ the list items

bool Achievement::IsUnlocked() const { return engine::Prefs().GetInt(StoredKey(), 0) == 1; }

std::string Achievement::GetTranslatedDescription() const {
    if (!is_animal_stars_achievement) return TranslatedAchieves(description);
    // A threshold of 7 reads "7+", while 10 reads plain "10".
    const std::string stars = std::to_string(animal_stars_max) + (animal_stars_max == 10 ? "" : "+");
    // The placeholders are filled in after translation, so each translation has to keep "999+" and
    // "ANIMAL_NAME" letter for letter, or the number or the animal will not appear in the
    // sentence.
    std::string text =
        engine::ReplacedAll(TranslatedAchieves("Create a 999+ star creature with a ANIMAL_NAME"), "999+", stars);
    return engine::ReplacedAll(std::move(text), "ANIMAL_NAME", TranslatedAnimal(animal_stars_animal));
}

// ------------------------------------------------------------ loading

void AchievementsControl::Reflect(engine::TypeBuilder<AchievementsControl>& type) {
    type.Field("achievement_nib_anm", &AchievementsControl::achievement_nib_anm)
        .Field("col_spacer_text_easy", &AchievementsControl::col_spacer_text_easy)
        .Field("col_spacer_text_medium", &AchievementsControl::col_spacer_text_medium)
        .Field("col_spacer_text_hard", &AchievementsControl::col_spacer_text_hard)
        .Field("col_spacer_text_extreme", &AchievementsControl::col_spacer_text_extreme)
        .Field("spr_unlocked_easy", &AchievementsControl::spr_unlocked_easy)
        .Field("spr_unlocked_medium", &AchievementsControl::spr_unlocked_medium)
        .Field("spr_unlocked_hard", &AchievementsControl::spr_unlocked_hard)
        .Field("spr_unlocked_extreme", &AchievementsControl::spr_unlocked_extreme)
        .Field("spr_locked_easy", &AchievementsControl::spr_locked_easy)
        .Field("spr_locked_medium", &AchievementsControl::spr_locked_medium)
        .Field("spr_locked_hard", &AchievementsControl::spr_locked_hard)
        .Field("spr_locked_extreme", &AchievementsControl::spr_locked_extreme)
        .Field("achieve_bg_locked", &AchievementsControl::achieve_bg_locked)
        .Field("achieve_bg_unlocked", &AchievementsControl::achieve_bg_unlocked)
        .Field("achievevement_nib_bg", &AchievementsControl::achievevement_nib_bg)
        .Field("text_achievement_nib", &AchievementsControl::text_achievement_nib)
        .Method("PressAchievementsHeader", &AchievementsControl::PressAchievementsHeader)
        .Method("ExitAchievementsScreen", &AchievementsControl::ExitAchievementsScreen)
        .Method("DelayedGotoAchievementsScreen", &AchievementsControl::DelayedGotoAchievementsScreen);
}

void AchievementsControl::Init() {
    if (achievement_nib_anm) achievement_nib_anm->gameObject().SetActive(false);
    LoadAllAchievements();
}

// Each tier contributes its header, its listed achievements, the animal ones if it names such a
// file, and a blank. The screen scrolls through the entries in this order.
void AchievementsControl::LoadAllAchievements() {
    // This destroys the Achievement objects, so it must not happen while
    // achievements_unlocked_this_round still points at them.
    achievements.clear();
    for (const AchievementTier& tier : kAchievementTiers) {
        int32_t& loaded = this->*FieldsOf(tier.tier).loaded;
        // Both loaders add to this one counter through the reference, so it starts from zero: 12
        // listed and 8 animal achievements leave 20.
        loaded = 0;
        CreateAchievementSpacer(std::string(tier.title), tier.tier);
        LoadAchievementFile(std::string(tier.list_file), loaded, tier.tier);
        if (!tier.animal_list_file.empty()) LoadAchievementAnimalFile(std::string(tier.animal_list_file), loaded, tier.tier);
        AddAchievementEmptysSpace();
    }
}

void AchievementsControl::CreateAchievementSpacer(const std::string& title, difficulty_tier tier) {
    achievements.push_back(std::make_unique<AchievementSpacer>(title, tier));
}

void AchievementsControl::AddAchievementEmptysSpace() { achievements.push_back(std::make_unique<AchievementEmptySpace>()); }

namespace {

// `exists` is false as well when there is no ResourceControl. The loaders then add nothing, the
// tier's count stays 0, and TierComplete refuses to treat the tier as finished.
std::vector<std::string> ListLines(const std::string& file_name, bool& exists) {
    exists = false;
    auto* resources = ResourceControl::Instance.get();
    return resources ? resources->GetTextFileLines("Achieves/" + file_name + ".txt", exists) : std::vector<std::string>{};
}

}  // namespace

void AchievementsControl::LoadAchievementFile(const std::string& file_name, int32_t& counter, difficulty_tier tier) {
    bool exists = false;
    const std::vector<std::string> lines = ListLines(file_name, exists);
    if (exists) AddListed(ParseAchievementList(lines), file_name, counter, tier);
}

void AchievementsControl::LoadAchievementAnimalFile(const std::string& file_name, int32_t& counter,
                                                    difficulty_tier tier) {
    bool exists = false;
    const std::vector<std::string> lines = ListLines(file_name, exists);
    if (exists) AddListed(ParseAnimalStarsList(lines), file_name, counter, tier);
}

void AchievementsControl::AddListed(const AchievementListParse& parse, const std::string& file_name, int32_t& counter,
                                    difficulty_tier tier) {
    for (const std::string& problem : parse.problems) {
        LogError("ERROR: achievement list \"" + file_name + "\" " + problem + " is skipped");
    }
    // The counter rises once per entry added and never for a skipped line. TierComplete compares
    // it with the unlocked entries of the same tier, so counting a bad line would make the tier
    // impossible to finish.
    for (const ListedAchievement& listed : parse.achievements) {
        achievements.push_back(std::make_unique<Achievement>(listed, tier));
        ++counter;
    }
}

// Headers and blanks share the list and are passed over by the cast. With a duplicate key the
// first entry wins; null means that no loaded list names the key.
Achievement* AchievementsControl::Find(const std::string& key) {
    for (const auto& entry : achievements) {
        if (auto* achievement = dynamic_cast<Achievement*>(entry.get()); achievement && achievement->key == key) {
            return achievement;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------ evaluating

void AchievementsControl::CheckAchievements(const std::string& dad, const std::string& mom) {
    const ResultControl* result = ResultControl::Instance.get();
    if (result == nullptr) return;
    Creation creation;
    // Stars that do not parse count as 0: the creation still adds to the total and its grades are
    // still judged, but the star counts from 3 to 10 are passed over.
    creation.stars = engine::ParseInt32(result->GetResultData("Stars")).value_or(0);
    creation.dad = dad;
    creation.mom = mom;
    for (size_t stat = 0; stat < graded_stats.size(); ++stat) {
        creation.grade_points[stat] = result->GetGradePoints(graded_stats[stat]);
    }
    Evaluate(creation);
}

void AchievementsControl::Evaluate(const Creation& creation) {
    engine::KeyValueStore& prefs = engine::Prefs();
    // The popup reads this list later, so it is emptied here and not after the notification.
    // Resetting the click flag lets the header open once for the new round.
    achievements_unlocked_this_round.clear();
    achievements_header_clicked = false;

    // The total grows by one per evaluation, so comparing for equality meets each milestone
    // exactly once.
    const int32_t breeds = prefs.GetInt("total_breeds", 0) + 1;
    prefs.SetInt("total_breeds", breeds);
    for (const int32_t milestone : kCreationMilestones) {
        if (breeds == milestone) TryUnlockAchievement("cr" + std::to_string(milestone));
    }

    const int32_t c = creation.stars;
    if (c >= 3 && c <= 10) {
        const std::string n = std::to_string(c);
        const std::string counter = "total_" + n + "_stars";
        TryUnlockAchievement("mono" + n);
        // Pairs are collected up to ten per star count. With 9 stored, a new pair makes 10 and can
        // unlock "10_of_5star"; from then on the list is left alone.
        if (prefs.GetInt(counter, 0) <= 9) {
            TryAddToListOfNStarCreatures("list_" + n + "_stars", counter, creation.dad, creation.mom);
            // Read again because a repeated pair leaves the counter unchanged. The count may then
            // equal a milestone a second time, which is harmless since TryUnlockAchievement
            // returns early for a stored key.
            const int32_t pairs = prefs.GetInt(counter, 0);
            if (c < 10 && pairs == 10) TryUnlockAchievement("10_of_" + n + "star");
            if (c == 10 && (pairs == 3 || pairs == 5 || pairs == 10)) TryUnlockAchievement("supreme_" + std::to_string(pairs));
        }
    }

    const auto n_as = std::count_if(creation.grade_points.begin(), creation.grade_points.end(),
                                    [](int32_t points) { return points > 10; });
    // Lower steps are unlocked along with the highest: three grades of A- or better give "n_As_1",
    // "n_As_2" and "n_As_3". Six or more still stop at 5.
    for (int k = 1; k <= 5; ++k) {
        if (n_as >= k) TryUnlockAchievement("n_As_" + std::to_string(k));
    }
    // Utility, value and convenience have no B achievement.
    for (const size_t stat : {0u, 1u, 2u, 6u, 7u}) {
        if (creation.grade_points[stat] >= kBPoints) TryUnlockAchievement(StatKeyName(stat) + "_B");
    }
    // The grade checks overlap on purpose of the thresholds: 13 points in Strength pass all three
    // and unlock "strength_B", "strength_A" and "strength_A+", in that order.
    for (size_t stat = 0; stat < graded_stats.size(); ++stat) {
        if (creation.grade_points[stat] >= kAPoints) TryUnlockAchievement(StatKeyName(stat) + "_A");
    }
    for (size_t stat = 0; stat < graded_stats.size(); ++stat) {
        if (creation.grade_points[stat] >= kAPlusPoints) TryUnlockAchievement(StatKeyName(stat) + "_A+");
    }

    for (const std::string* animal : {&creation.dad, &creation.mom}) {
        const std::string key = "highest_stars_" + *animal;
        // Keeps the best star count per animal: a stored 6 stays after a creation of 4 stars and
        // becomes 8 after one of 8.
        if (prefs.GetInt(key, 0) < c) prefs.SetInt(key, c);
    }
    std::vector<std::string> animal_keys;
    for (const auto& entry : achievements) {
        const auto* achievement = dynamic_cast<const Achievement*>(entry.get());
        if (!achievement || !achievement->is_animal_stars_achievement) continue;
        const bool parent = achievement->animal_stars_animal == creation.dad || achievement->animal_stars_animal == creation.mom;
        // The threshold is a minimum, so 7 stars unlock the 5, 6 and 7 star achievements of either
        // parent, where listed.
        if (parent && achievement->animal_stars_max <= c) animal_keys.push_back(achievement->key);
    }
    for (const std::string& key : animal_keys) TryUnlockAchievement(key);

    const size_t unlocked = achievements_unlocked_this_round.size();
    // The very first creation unlocks "cr1" quietly: the player has not met achievements yet.
    if (breeds >= 2 && unlocked > 0) {
        ShowAchievementNotification(unlocked == 1 ? Translated("Achievement Unlocked!")
                                                  : engine::ReplacedAll(Translated("x999 Achievements Unlocked!"), "x999",
                                                               "x" + std::to_string(unlocked)));
    }
    if (unlocked > 0) {
        for (const Tier tier : {Tier::hard, Tier::easy, Tier::medium}) {
            // CheckTierComplete pays without looking at the flag, so this test is what keeps a
            // finished tier from being paid again each round. The reward is dereferenced directly,
            // so these three tiers must each define one.
            if (prefs.GetInt(TierOf(tier).reward->flag, 0) != 1) CheckTierComplete(tier, true);
        }
    }
    // The count decides the guaranteed golden and the rating prompt: it must outlive a crash.
    SavePrefs("the settings");
}

void AchievementsControl::TryUnlockAchievement(const std::string& key) {
    engine::KeyValueStore& prefs = engine::Prefs();
    const std::string stored = "achieve_unlocked_" + key;
    if (prefs.GetInt(stored, 0) == 1) return;
    // The flag is stored before the lookup, so a key that no list names is remembered too. Should
    // a later list name it, UnlockedCount includes it, but it brings no notification or badge.
    prefs.SetInt(stored, 1);
    Achievement* achievement = Find(key);
    if (achievement == nullptr) return;
    achievements_unlocked_this_round.push_back(achievement);
    achievement->show_sparkler = true;
    const std::string tier_count = UnlockCountKey(TierOf(achievement->difficulty));
    prefs.SetInt(tier_count, prefs.GetInt(tier_count, 0) + 1);
}

// Stores the parents of a new pair under numbered keys: with prefix "list_5_stars" and a count of
// 0, the first goes to "list_5_stars_0_animal_a". The counter is both the number of pairs and the
// next free index.
void AchievementsControl::TryAddToListOfNStarCreatures(const std::string& list_prefix, const std::string& counter,
                                                       const std::string& add_animal_a, const std::string& add_animal_b) {
    engine::KeyValueStore& prefs = engine::Prefs();
    const int32_t n = prefs.GetInt(counter, 0);
    const auto key = [&](int32_t i, const char* side) { return list_prefix + "_" + std::to_string(i) + side; };
    for (int32_t i = 0; i < n; ++i) {
        const std::string a = prefs.GetString(key(i, "_animal_a"), "");
        const std::string b = prefs.GetString(key(i, "_animal_b"), "");
        // Order does not matter: a cat with a dog is the same pair as a dog with a cat, and a
        // known pair leaves the counter as it is.
        if ((a == add_animal_a && b == add_animal_b) || (a == add_animal_b && b == add_animal_a)) return;
    }
    prefs.SetString(key(n, "_animal_a"), add_animal_a);
    prefs.SetString(key(n, "_animal_b"), add_animal_b);
    prefs.SetInt(counter, n + 1);
}

// ------------------------------------------------------------ the notification and its popup

void AchievementsControl::ShowAchievementNotification(const std::string& text) {
    // Init switched this object off, so it has to be active again before its clip is played.
    if (achievement_nib_anm) achievement_nib_anm->gameObject().SetActive(true);
    if (text_achievement_nib) text_achievement_nib->SetText(text);
    StartRoutine(DelayedSetNibBG());
    if (achievement_nib_anm) {
        achievement_nib_anm->Stop();
        achievement_nib_anm->Play();
    }
    PlaySfx("achieve_get");
    PlaySfx("clapping");
}

engine::Routine AchievementsControl::DelayedSetNibBG() {
    // The text's width is known once it has been laid out.
    co_await engine::EndOfFrame();
    // The references are tested after the wait, since the objects may have gone by the end of the
    // frame.
    if (!achievevement_nib_bg || !text_achievement_nib) co_return;
    // The background follows the text with a fixed margin: a text 500 wide gets a background of
    // 700.
    achievevement_nib_bg->rectTransform().SetSizeDelta({text_achievement_nib->renderedWidth() + 200, 135});
}

void AchievementsControl::PressAchievementsHeader() {
    if (achievements_header_clicked) return;
    // Set before the popup is built, so further presses do nothing until the next Evaluate resets
    // it.
    achievements_header_clicked = true;
    const size_t n = achievements_unlocked_this_round.size();
    if (n == 0) return;
    const auto quoted = [this](size_t i) {
        return "<i>\"" + achievements_unlocked_this_round[i]->GetTranslatedDescription() + "\"</i>";
    };
    std::string body;
    if (n == 1) {
        body = quoted(0);
    } else {
        body = "1) " + quoted(0) + "\n\n 2)" + quoted(1);
        if (n >= 3) {
            // Two descriptions are spelled out and the others only counted: five unlocked
            // achievements show two and "+3".
            const std::string more = "+" + std::to_string(n - 2);
            body += "\n\n " + engine::ReplacedAll(TranslatedAchieves("+999 more achievements"), "+999", more);
        }
    }
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedAchieves("YOU UNLOCKED"), body, PopupController::popup_color::blue, nullptr, "OKAY");
    }
}

// ------------------------------------------------------------ tiers and their rewards

int32_t AchievementsControl::LoadedCount(difficulty_tier tier) const { return this->*FieldsOf(tier).loaded; }

// Counted from the flags themselves: the stored per-tier count misses an
// achievement unlocked before a list named it and overshoots when a list
// drops one, and either would leave a tier unpaid for ever.
int32_t AchievementsControl::UnlockedCount(difficulty_tier tier) const {
    int32_t unlocked = 0;
    for (const auto& entry : achievements) {
        const auto* achievement = dynamic_cast<const Achievement*>(entry.get());
        if (achievement && achievement->difficulty == tier && achievement->IsUnlocked()) ++unlocked;
    }
    return unlocked;
}

bool AchievementsControl::TierComplete(difficulty_tier tier) const {
    const int32_t loaded = LoadedCount(tier);
    // Without the first test a tier whose files failed to load would compare 0 with 0, count as
    // complete and pay its reward.
    return loaded > 0 && UnlockedCount(tier) >= loaded;
}

float AchievementsControl::TierProgress(difficulty_tier tier) const {
    const int32_t loaded = LoadedCount(tier);
    if (loaded <= 0) return 0;
    // The casts come before the division, as whole numbers would give 0 until the tier is
    // complete; 7 of 20 gives 0.35.
    return std::clamp(static_cast<float>(UnlockedCount(tier)) / static_cast<float>(loaded), 0.0f, 1.0f);
}

void AchievementsControl::CheckEasyAchievementsComplete(bool show_popup) { CheckTierComplete(Tier::easy, show_popup); }
void AchievementsControl::CheckMediumAchievementsComplete(bool show_popup) { CheckTierComplete(Tier::medium, show_popup); }
void AchievementsControl::CheckHardAchievementsComplete(bool show_popup) { CheckTierComplete(Tier::hard, show_popup); }

void AchievementsControl::CheckTierComplete(difficulty_tier tier, bool show_popup) {
    const std::optional<TierReward>& reward = TierOf(tier).reward;
    // A tier without a reward ends here, even when it is complete.
    if (!reward || !TierComplete(tier)) return;
    engine::KeyValueStore& prefs = engine::Prefs();
    // Marks the tier as paid before the tokens are added; Evaluate reads this flag to decide
    // whether to call again.
    prefs.SetInt(reward->flag, 1);
    if (reward->unlock_token) {
        AddUnlockTokens(reward->amount);
    } else {
        AddRefreshTokens(reward->amount);
    }
    if (!show_popup) return;
    std::string icons;
    // One icon per token, so an amount of 3 shows the emoji three times.
    for (int32_t i = 0; i < reward->amount; ++i) icons += TokenIcon(reward->unlock_token);
    const std::string total = std::to_string(LoadedCount(tier));
    const std::string body = engine::ReplacedAll(TranslatedRewards(std::string(reward->unlocked_all)), "TOTAL", total) +
                             "\n\n" + TranslatedRewards(std::string(reward->received)) + " " + icons;
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedRewards(std::string(reward->header)), body, PopupController::popup_color::blue,
                              nullptr, "OKAY");
    }
}

// Goes through TryUnlockAchievement, so badges, the stored tier count and the round's list are
// updated as in play. The notification, the tier's reward and saving the settings are left to the
// caller.
void AchievementsControl::UnlockAllAchievementsByDifficulty(difficulty_tier tier) {
    std::vector<std::string> keys;
    for (const auto& entry : achievements) {
        const auto* achievement = dynamic_cast<const Achievement*>(entry.get());
        if (achievement && achievement->difficulty == tier) keys.push_back(achievement->key);
    }
    for (const std::string& key : keys) TryUnlockAchievement(key);
}

engine::Color AchievementsControl::TierColor(difficulty_tier tier) const { return this->*FieldsOf(tier).colour; }

std::shared_ptr<const engine::Sprite> AchievementsControl::UnlockedIcon(difficulty_tier tier) const {
    return this->*FieldsOf(tier).unlocked_icon;
}

std::shared_ptr<const engine::Sprite> AchievementsControl::LockedIcon(difficulty_tier tier) const {
    return this->*FieldsOf(tier).locked_icon;
}

namespace {

// A plain function that finds the control at the time of the call, because the registration below
// takes a function pointer and not an object. Without a control the creation is not evaluated.
void CheckAchievementsOf(const std::string& dad, const std::string& mom) {
    if (auto* achievements = AchievementsControl::Instance.get()) achievements->CheckAchievements(dad, mom);
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AchievementsControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::AchievementsControl);
ZORBEL_COUNTS_COMBINATIONS(&zorbel::CheckAchievementsOf);
