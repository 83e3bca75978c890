#pragma once
// One recycled cell of the achievements list: an achievement with its icon
// and "NEW!" badge, or a tier's header with its progress bar and reward, or
// a blank.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorbel {

class Achievement;
class AchievementSpacer;

class AchievementNib : public engine::Component {
    ENGINE_COMPONENT(AchievementNib, engine::Component)

public:
    engine::Ref<engine::Text> text_achieve_name;
    engine::Ref<engine::Text> text_spacer_name;
    engine::Ref<engine::Text> text_spacer_n_unlocked;
    engine::Ref<engine::Image> spacer_bar_fill_color;
    engine::Ref<engine::GameObject> obj_achievement;
    engine::Ref<engine::GameObject> obj_spacer;
    engine::Ref<engine::GameObject> sparkler;
    engine::Ref<engine::GameObject> new_notif;
    engine::Ref<engine::Image> achieve_check;
    engine::Ref<engine::Image> achieve_bg;
    engine::Ref<engine::RectTransform> spacer_slider_mask;
    engine::Ref<engine::GameObject> reward_obj;

    // The progress bar's mask at full width and its height.
    static constexpr float bar_width = 378;
    static constexpr float bar_height = 95;

    void OnAchieveIndexChanged();
    void RedrawAsInvisible();

    static void Reflect(engine::TypeBuilder<AchievementNib>& type);

private:
    void DrawAchievement(Achievement& achievement);
    void DrawSpacer(const AchievementSpacer& spacer);
    void StopClip();
};

}  // namespace zorbel
