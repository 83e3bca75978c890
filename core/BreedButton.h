#pragma once
// One cell of the hub's recycled animal grid. It draws itself for the list
// index its NibGeneric carries, in every screen state: on the pick screens an
// animal of the catalogue (hidden for the current pick, locked when not on
// offer, marked when an unlocked special animal), in the saved states one
// saved creature. A tap selects it and asks for the animal's base video when
// it is missing.
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace zorbel {

class SavedGridControl;

class BreedButton : public engine::Component {
    ENGINE_COMPONENT(BreedButton, engine::Component)

public:
    static constexpr float kScaleSelected = 1.1f;
    static constexpr float kScaleDeselected = 0.85f;
    static constexpr float kLockedAlpha = 0.4f;
    static constexpr const char* click_clip = "Breed Button On Click";

    engine::Ref<engine::Image> background_image;
    engine::Ref<engine::Image> animal_image;
    engine::Ref<engine::GameObject> spinner;
    engine::Ref<engine::GameObject> locked_;
    engine::Ref<engine::GameObject> stars;
    engine::Ref<engine::GameObject> level_number;
    engine::Ref<engine::GameObject> reward_icon;
    engine::Ref<engine::CanvasGroup> transparency_on_locked;
    float scale_deselected = 0.85f;
    float scale_selected = 1.1f;
    engine::Ref<engine::GameObject> selected_check;
    std::string animal_name;
    // The animal's name under its picture, for the screen reader and the terminal.
    engine::Ref<engine::Text> label;
    // The star badge's text on the saved view and the trade's offer, and on the fighter pick.
    engine::Color sort_stars_col_saved = engine::Color::white();
    engine::Color sort_stars_col_fighers = engine::Color::white();

    void OnClickSucceed();
    void OnButtonIndexChanged();
    void Redraw();
    void RedrawNormally(bool is_roster_animal);
    void RedrawAsInvisible();
    void RedrawStars(int32_t n_stars);
    void RedrawLevel(int32_t level);
    void SetGraphicOnLoaded(std::shared_ptr<const engine::Sprite> image_graphic, int32_t n_stars, int32_t level,
                            const std::string& shiny_str);
    // The cell shows a saved creature whose record could not be read: the
    // empty picture, over a record with nothing in it.
    bool ShowsUnreadableRecord() const;
    // The cell last tapped, drawn larger in the selected colour.
    bool ShowsChosen() const;
    // A saved creature picked to fight or to trade, under its check.
    bool ShowsPicked() const;

    static void Reflect(engine::TypeBuilder<BreedButton>& type);

private:
    int32_t ListIndex() const;
    bool IsLocked(bool is_roster_animal) const;
    void ClickRosterAnimal();
    void ClickSavedCreature(SavedGridControl& saved_grid);
    void RedrawSavedCreature(SavedGridControl& saved_grid, bool picked);
    // The creature's name and stars, which the terminal taps it by.
    void LabelSavedCreature(const SavedGridControl& saved_grid);
    void ShowOnly(bool background, bool picture, bool spinner_shown);
    void ReleaseGraphic();
};

}  // namespace zorbel
