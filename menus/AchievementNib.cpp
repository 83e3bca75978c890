/*
 * Draws one cell of the achievements list for the entry its index currently points at. A change of
 * index looks the entry up in the screen's control and draws it as an achievement, as a tier
 * header or as nothing. The same cell is drawn again for other entries, so each of the three ways
 * sets both panels and relies on nothing left from before. The two drawing methods use the control
 * without testing it; they count on the index handler having done so.
 */
#include "menus/AchievementNib.h"

#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/ScreenReading.h"
#include "framework/ColorSchemeControl.h"
#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "menus/AchievementsControl.h"

namespace zorbel {
namespace {

// White leaves the picture's own colours alone; the alpha of 78/255, about 0.31, lets what lies
// behind show through.
constexpr engine::Color kUnlockedBackground{1, 1, 1, 78.0f / 255};

// A missing object, child or component all end in null, so callers have a single pointer to test.
template <typename T>
T* ChildComponent(const engine::Ref<engine::GameObject>& object, std::string_view path) {
    engine::GameObject* child = object ? object->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

// The strings are the names by which fields are set and methods are called through reflection.
// Renaming one breaks whatever still uses the old name, without an error from the compiler.
void AchievementNib::Reflect(engine::TypeBuilder<AchievementNib>& type) {
    type.Field("text_achieve_name", &AchievementNib::text_achieve_name)
        .Field("text_spacer_name", &AchievementNib::text_spacer_name)
        .Field("text_spacer_n_unlocked", &AchievementNib::text_spacer_n_unlocked)
        .Field("spacer_bar_fill_color", &AchievementNib::spacer_bar_fill_color)
        .Field("obj_achievement", &AchievementNib::obj_achievement)
        .Field("obj_spacer", &AchievementNib::obj_spacer)
        .Field("sparkler", &AchievementNib::sparkler)
        .Field("new_notif", &AchievementNib::new_notif)
        .Field("achieve_check", &AchievementNib::achieve_check)
        .Field("achieve_bg", &AchievementNib::achieve_bg)
        .Field("spacer_slider_mask", &AchievementNib::spacer_slider_mask)
        .Field("reward_obj", &AchievementNib::reward_obj)
        .Method("OnAchieveIndexChanged", &AchievementNib::OnAchieveIndexChanged)
        .Method("RedrawAsInvisible", &AchievementNib::RedrawAsInvisible);
}

void AchievementNib::StopClip() {
    if (auto* clips = gameObject().GetComponent<engine::Animation>()) clips->Stop();
}

// Hides the two panels but leaves the cell's own object as it is, so a later index can fill the
// cell again.
void AchievementNib::RedrawAsInvisible() {
    SetActive(obj_achievement, false);
    SetActive(obj_spacer, false);
}

void AchievementNib::OnAchieveIndexChanged() {
    AchievementsControl* control = AchievementsControl::Instance.get();
    const NibGeneric* nib = gameObject().GetComponent<NibGeneric>();
    // A cell without a NibGeneric gets -1 and so takes the same way out as an index outside the
    // list.
    const int32_t index = nib ? nib->index : -1;
    // With 10 entries, 0 to 9 are drawn and 10 hides the cell. The control can also be absent, and
    // then there is no list to look in.
    if (control == nullptr || index < 0 || static_cast<size_t>(index) >= control->achievements.size()) {
        RedrawAsInvisible();
        return;
    }
    AchievementEntry* entry = control->achievements[static_cast<size_t>(index)].get();
    if (auto* achievement = dynamic_cast<Achievement*>(entry)) {
        DrawAchievement(*achievement);
    } else if (const auto* spacer = dynamic_cast<const AchievementSpacer*>(entry)) {
        DrawSpacer(*spacer);
    } else {
        // Blank cells after a tier end up here, as they are neither an achievement nor a header.
        RedrawAsInvisible();
    }
}

// Takes the achievement as non-const because drawing its badge also records that it was viewed.
void AchievementNib::DrawAchievement(Achievement& achievement) {
    const AchievementsControl& control = *AchievementsControl::Instance;
    SetActive(obj_achievement, true);
    SetActive(obj_spacer, false);
    if (text_achieve_name) text_achieve_name->SetText(achievement.GetTranslatedDescription());
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    const bool unlocked = achievement.IsUnlocked();
    // The check's picture and colour are all that tell a complete one.
    if (obj_achievement) engine::ScreenReading::On(*obj_achievement).mark = unlocked ? "complete" : "";
    if (achieve_check) {
        // Picture and colour are set in both cases, since the cell may have last shown an
        // achievement in the other state. White shows the unlocked icon in its own colours, while
        // the locked one is tinted by the colour scheme.
        achieve_check->sprite = unlocked ? control.UnlockedIcon(achievement.difficulty) : control.LockedIcon(achievement.difficulty);
        achieve_check->color = unlocked ? engine::Color::white() : scheme.achieve_locked_icon;
    }
    if (text_achieve_name) text_achieve_name->color = unlocked ? engine::Color::white() : scheme.achieve_locked_text;
    if (achieve_bg) {
        achieve_bg->sprite = unlocked ? control.achieve_bg_unlocked : control.achieve_bg_locked;
        achieve_bg->color = unlocked ? kUnlockedBackground : scheme.achieve_locked_trim;
    }
    const bool badge = unlocked && achievement.show_sparkler;
    SetActive(sparkler, badge);
    SetActive(new_notif, badge);
    // Must come before the return below: otherwise a sparkle started for an earlier entry would
    // play on in a cell that has no badge.
    StopClip();
    if (!badge) return;
    const engine::Color tier = control.TierColor(achievement.difficulty);
    if (auto* image = sparkler ? sparkler->GetComponent<engine::Image>() : nullptr) image->color = tier;
    if (auto* image = ChildComponent<engine::Image>(new_notif, "bg")) image->color = tier;
    if (auto* label = ChildComponent<engine::Text>(new_notif, "Text")) label->SetText(TranslatedAchieves("NEW!"));
    if (auto* clips = gameObject().GetComponent<engine::Animation>()) clips->Play("Achievements - sparkle nib");
    // Reached only when the badge was drawn, so an unlock that has not been on a cell yet stays
    // unviewed. The badge flag itself is not cleared here, so drawing the cell again shows the
    // badge again.
    achievement.viewed = true;
}

void AchievementNib::DrawSpacer(const AchievementSpacer& spacer) {
    const AchievementsControl& control = *AchievementsControl::Instance;
    SetActive(obj_achievement, false);
    SetActive(obj_spacer, true);
    const engine::Color tier = control.TierColor(spacer.difficulty);
    if (text_spacer_name) {
        // The line break goes in after the translation, because the title is looked up with its
        // "~" still in it, as in "Easy~Achievements".
        text_spacer_name->SetText(engine::ReplacedAll(TranslatedAchieves(spacer.title), "~", "\n"));
        text_spacer_name->color = tier;
    }
    if (text_spacer_n_unlocked) {
        const std::string counts = std::to_string(control.UnlockedCount(spacer.difficulty)) + "/" +
                                   std::to_string(control.LoadedCount(spacer.difficulty));
        // The counts replace XYZ in the translated text, so each language decides where they
        // stand: 12 of 40 gives "12/40 complete" in English.
        text_spacer_n_unlocked->SetText(engine::ReplacedAll(TranslatedAchieves("XYZ complete"), "XYZ", counts));
    }
    if (spacer_bar_fill_color) spacer_bar_fill_color->color = tier;
    const std::optional<TierReward>& reward = TierOf(spacer.difficulty).reward;
    // The last tier, extreme, has no reward, so its header hides the reward line; the other tiers
    // must switch it back on.
    SetActive(reward_obj, reward.has_value());
    if (reward) {
        if (auto* label = ChildComponent<engine::Text>(reward_obj, "Text")) {
            const std::string icon =
                reward->unlock_token ? PopupController::GetRewardTokenEmoji() : PopupController::GetShuffleTokenEmoji();
            // The icon is added after the lookup, so the offer matches its key in the table.
            label->SetText(TranslatedAchieves(std::string(reward->offer)) + " " + icon);
        }
    }
    if (spacer_slider_mask) {
        // The mask uncovers the bar from the left while the filled picture stays put.
        const float width = bar_width * control.TierProgress(spacer.difficulty);
        // Moves the centre left by half of what the mask lost in width, which holds its left edge
        // still. Were bar_width 200 and the progress 0.25, the width would be 50 and x would be 25
        // - 100 = -75, so the mask would span -100 to -50.
        const float x = width / 2 - bar_width / 2;
        spacer_slider_mask->SetSizeDelta({width, bar_height});
        spacer_slider_mask->SetLocalPosition({x, 0, 0});
        // The foreground is a child and moves with the mask, so it is shifted back by the same
        // amount: +75 in that example. Without this the filled picture would slide along as
        // progress grows.
        if (engine::GameObject* foreground = spacer_slider_mask->gameObject().Find("foreground")) {
            foreground->transform().SetLocalPosition({-x, 0, 0});
        }
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AchievementNib);
