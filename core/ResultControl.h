#pragma once
// The result screen, on the hub's object in the game scene: the combination
// under way until its files are in, the creature on show (its stats, picture
// and colours), the reveal and the screen's exits, the big result picture and
// its masks, and the info panel below it. Its topics live in
// ResultControl_<Topic>.cpp.
#include "battle/rules/CreatureStats.h"
#include "core/InfoPanelText.h"
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Held by handle or pointer only: their users include them.
namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace zorbel {

class ScrollRegion;

class ResultControl : public engine::Component {
    ENGINE_COMPONENT(ResultControl, engine::Component)

public:
    static inline thread_local engine::Ref<ResultControl> Instance;

    // --- The combination's result (ResultControl.cpp).
    bool all_result_files_received = false;
    // The stats of the creature on show: filled from the downloads, completed by Inject.
    CreatureStats result_data;
    std::shared_ptr<engine::Sprite> result_spr_;
    std::vector<uint8_t> result_mini_spr_bytes;
    std::string result_translated_text_raw;
    engine::Color result_color_A = engine::Color::white();
    engine::Color result_color_B = engine::Color::white();
    engine::Ref<engine::Image> result_animal;
    engine::Ref<engine::GameObject> create_more_bottom_buttons;
    // The big result picture in the phone and the tablet layout, and their masks.
    engine::Ref<engine::GameObject> breed_result_graphic;
    engine::Ref<engine::GameObject> breed_result_graphic_tablet;
    engine::Ref<engine::Image> result_mask;
    engine::Ref<engine::Image> result_mask_tablet;
    bool regular_mask_set = false;
    bool tablet_mask_set = false;

    void ShowResult();
    // Completes the downloaded stats of the creature on show (its kind, dates and level).
    engine::Status Inject();
    std::string GetResultData(const std::string& key) const;
    // The arena stats of the creature on show (the result, or the saved creature opened).
    void PressBattleStats();
    // The grade points of the creature's stat (core/InfoPanelText.h); 0 when it has no such stat.
    int32_t GetGradePoints(const std::string& grade_name) const;
    // The creature's colour pair ("colourA,colourB"); an empty text keeps the colours.
    engine::Status LoadResultColorScheme(const std::string& colors_str);
    // A result that cannot be made: the fuse screen stops and a notice leads back to the dad pick.
    void ResultCouldNotBeMade();
    void ShowCreateMoreButtons();
    void PressCreateMore();
    void PressBackToMenu();
    void HideCreateMore();
    engine::Routine DelayedDestroyStars();
    // Gives the big result picture the circular mask of the current layout kind, each made once per scene.
    void AssignAnimalGraphicsMask();

    // --- The info panel below the creature on show (ResultControl_InfoBar.cpp).
    engine::Ref<engine::GameObject> infobar;
    engine::Ref<engine::GameObject> infobar_bg;
    float infobar_bg_max_height_ = 690;
    engine::Ref<ScrollRegion> infobar_scroll_region;
    // A section's text (children "Text" and "BG") and the icons beside sections.
    engine::Ref<engine::GameObject> info_bar_text_template;
    engine::Ref<engine::GameObject> icon_level_bar;  // children "Text" and "xp bar" (with its "bg")
    engine::Ref<engine::GameObject> icon_special_ability;
    engine::Ref<engine::GameObject> icon_location;
    engine::Ref<engine::GameObject> icon_lifespan;
    engine::Ref<engine::GameObject> icon_temperament;
    engine::Ref<engine::GameObject> icon_preferred_food;
    engine::Ref<engine::GameObject> icon_strength;
    engine::Ref<engine::GameObject> icon_speed;
    engine::Ref<engine::GameObject> icon_intelligence;
    engine::Ref<engine::GameObject> icon_beauty;
    engine::Ref<engine::GameObject> icon_mystical;
    std::vector<engine::Ref<engine::GameObject>> instantiated_info_bar_elements;
    engine::RoutineHandle draw_info_bar;

    // Rebuilds the panel from result_data; the saved view's details pass true.
    void DrawInfoBarArea(bool is_saved_screen);
    // Lays the sections out one per frame, each once its text has been measured.
    engine::Routine DrawInfoBarAreaRoutine(std::vector<InfoSection> text_elements);
    // The level bar icon: the level, and the experience filling up towards the next.
    void ShowLevelBar(engine::GameObject& bar, int32_t level);
    void HideAndResetInfobar();
    void EnableInfobarScroll();

    static void Reflect(engine::TypeBuilder<ResultControl>& type);

private:
    static void ReflectInfoBar(engine::TypeBuilder<ResultControl>& type);
};

}  // namespace zorbel
