#pragma once
// The combining screen, on the hub's object in the game scene: the animal
// catalogue and the timed roster, the dad and mom picks over the shared
// animal grid, the big picture of the grid's selection, and the header text
// every screen over the grid uses. Its topics live in BreedControl_<Topic>.cpp.
#include "core/BreederState.h"
#include "core/HeaderText.h"
#include "core/LiveAnimal.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/text/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Held by handle or pointer only: their users include them.
namespace engine {
class Animation;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zorbel {

class AnimalAnimationCommands;
class BreedButton;
class ScrollRegion;

class BreedControl : public engine::Component {
    ENGINE_COMPONENT(BreedControl, engine::Component)

public:
    static inline thread_local engine::Ref<BreedControl> Instance;
    static constexpr int32_t level_row_spacing = 30;

    // --- Catalogue and timed roster (BreedControl_Roster.cpp).
    std::vector<LiveAnimal> all_live_animals;
    // The catalogue in file order; looked up by name, never reordered
    // (CatalogueAnimals in core/AnimalCatalogue.h, for screens without the grid).
    std::vector<LiveAnimal> all_live_animals_quick_lookup;
    std::vector<std::string> roster_animals;
    bool man_woman_roster = false;
    engine::DateTime next_roster_at;
    // While false the roster countdown never declares the roster expired.
    bool check_for_roster_expire = false;
    bool showing_countdown_subtext = false;
    engine::RoutineHandle update_countdowns;

    void LoadAllAnimals();
    void TryLoadNextRoster();
    void LoadNextRoster();
    void LoadSpecificRoster(const std::string& roster_to_play);
    bool PrevRosterIsExpired();
    void ParseExpiryDateTime();
    std::string GetNextExpiryString() const;
    void ShuffleMe(std::vector<std::string>& list);
    engine::Routine UpdateCountdowns();
    void RestartCountdown();
    std::string GetCountdownStr(const std::string& color) const;
    void ShowCountdownSubtext();
    void HideCountdownSubtext();
    void RedrawCountdownSubtext();
    bool CurrAnimalIsLocked() const;
    void ShowNewAnimalsPopup();
    void Shuffle();
    void PressMediaRefresh();
    const LiveAnimal* GetLiveAnimalByName(const std::string& name) const;

    // --- The picks, the header and the animal grid (BreedControl.cpp).
    using breeder_state_t = zorbel::breeder_state_t;
    breeder_state_t breeder_state = breeder_state_t::none;
    std::string prev_clicked_breeder_animal;
    engine::Ref<engine::GameObject> prev_clicked_breeder_button;
    std::string dad_animal_selected;
    std::string mom_animal_selected;
    bool main_graphic_greyed_out = false;
    engine::Ref<engine::GameObject> breed_dad_graphic_;
    engine::Ref<engine::GameObject> breed_mom_graphic;
    engine::Ref<engine::Image> dad_animal_;
    engine::Ref<engine::Image> mom_animal;
    engine::Ref<engine::GameObject> loading_dad_spinner;
    engine::Ref<engine::GameObject> loading_mom_spinner;
    std::shared_ptr<const engine::Sprite> spr_no_animal_set;
    engine::Ref<engine::GameObject> bg_circle;
    glm::vec3 bg_circle_start_pos{0};
    glm::vec3 dad_graphic_start_position_{0};
    engine::Ref<engine::Animation> switch_breed_states_animation;
    // The big pictures' object, whose clip events run the screens' transitions.
    engine::Ref<AnimalAnimationCommands> animal_animation_commands;

    engine::Ref<engine::Text> animal_name;
    engine::Ref<engine::Text> animal_name2;
    engine::Ref<engine::Image> animal_name_bg;
    engine::Ref<engine::Image> animal_name_bg2;

    engine::Ref<ScrollRegion> breed_scroll_region;
    engine::Ref<engine::GameObject> breed_buttons_parent;
    engine::Ref<engine::GameObject> breed_buttons_mask;
    engine::Ref<engine::Image> mask_fade_upper;
    engine::Ref<engine::Image> mask_fade_lower;
    std::shared_ptr<const engine::Sprite> sprite_locked_dad;
    std::shared_ptr<const engine::Sprite> sprite_locked_mom;
    std::shared_ptr<const engine::Sprite> breed_button_bg_white;
    std::shared_ptr<const engine::Sprite> breed_button_bg_fighter_selected;
    // The saved ids the grid shows, in its order, while it shows saved creatures.
    std::vector<std::string> saved_animal_ids;

    void InitBreeder();
    void GoToDadScreen(float delay);
    engine::Routine DelayedGoToDadScreen(float delay);
    void EnterDadScreen();
    void ShowDadElements();
    void MomToDadTransitionComplete();
    void MomCancelTransitionComplete();
    void PressNext();
    void PressCancelOnPickMom();
    void HideBreedElements();
    engine::Routine DelayedGotoMom();
    engine::Routine DelayedGotoResult();
    engine::Routine DelayedGoBackToDad();
    engine::Routine DelayedCancelDad();
    void CreateNextButton();
    void ShowNextButton();
    bool NotFirstFusion() const;
    void CheckVersionFailedOnDadScreen();
    // The way back to the menu: the pick screen's objects hidden, no grid state left.
    void HideBreedButtonsAndClearSavedAnimals();
    void ReleaseResultSprite();
    // The picked animal on its big image, the NEXT button, its name and sound.
    void ShowPickedAnimal(const std::string& animal, float sfx_delay);

    engine::Color GetHeaderCol(header_text_col_t header_text_col) const;
    void SetOverheadText(const std::string& str, engine::Color col);
    void SetOverheadSubtext(const std::string& str_2, engine::Color col);
    void TrySetSubtext(const std::string& str_2);
    void FullShowHeader(const std::string& str, const std::string& str2);
    void FullShowHeader(const std::string& str, engine::Color col, const std::string& str2);
    engine::Routine DelayedSetOverheadTextBG();
    engine::Routine DelayedSetOverheadSubtextBG();

    void RandomizeAnimals(breeder_state_t state);
    void ResetBreedButtons();
    bool RowHasLevelShowing(int32_t button_index_1, int32_t button_index_2, int32_t button_index_3,
                            int32_t button_index_4) const;
    void RecolorAllButtons(std::shared_ptr<const engine::Sprite> new_sprite);
    void BlobbleAllButtons();
    void PopAllBreedButtons(bool pop_sfx);
    void ShowButtonMaskEdgeFades();
    void DeselectCurrButton();
    void LoadMiniButtonGraphic(const std::string& animal);
    // The grid cell showing that animal now, or null.
    BreedButton* FindBreedButton(const std::string& animal) const;

    // --- The big picture of the grid's selection in every grid state (BreedControl_BigPicture.cpp).
    // The white splash behind the saved list's big picture has been hidden.
    bool white_hidden = false;
    engine::Ref<engine::GameObject> loading_saved_spinner;

    void ShowCreatureImageOrVideo(const std::string& animal_name, std::shared_ptr<const engine::Sprite> sprite_image,
                                  const std::string& shiny_str);
    void ShowPickVideo(const std::string& animal_name);
    void ShowSavedVideo(const std::string& animal_name);
    void ShowInPreviewSlots(const std::string& animal_name, std::shared_ptr<const engine::Sprite> sprite_image,
                            const std::string& shiny_str);
    void StopPickVideo(breeder_state_t state);

    static void Reflect(engine::TypeBuilder<BreedControl>& type);
};

}  // namespace zorbel
