// The big picture of whatever the grid has selected, in every grid state: the
// base animal's video on the dad and mom picks, the saved creature's video
// and colours in the saved list, and the three-slot previews of the arena's
// fighter pick and of a trade.
#include "core/BreedControl.h"

#include "battle/rules/ShinyKind.h"
#include "content/BaseVideoRequests.h"
#include "content/ContentControl.h"
#include "content/VideoDriverNew.h"
#include "core/MenuNavigation.h"
#include "core/OfferSlotGraphics.h"
#include "core/RestartClip.h"
#include "core/ResultControl.h"
#include "core/ResultStats.h"
#include "core/SavedCreaturePicks.h"
#include "core/SavedGridControl.h"
#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/WindowControl.h"

#include <algorithm>
#include <array>

namespace zorbel {

namespace {

// Used for both components of the size delta when a dad or mom video starts, so the picture area
// is square whatever size the placeholder sprite had.
constexpr float kVideoPictureSize = 1100;

}  // namespace

// Picks the drawing path from breeder_state; only the preview slots use the sprite and shiny_str,
// while the pick and saved paths find their video by name. States outside the switch draw nothing
// but still pass through the spinner and lock steps below.
void BreedControl::ShowCreatureImageOrVideo(const std::string& animal_name, std::shared_ptr<const engine::Sprite> sprite_image,
                                              const std::string& shiny_str) {
    switch (breeder_state) {
        case breeder_state_t::pick_a_dad:
        case breeder_state_t::pick_a_mom: ShowPickVideo(animal_name); break;
        case breeder_state_t::saved_animals_view_: ShowSavedVideo(animal_name); break;
        case breeder_state_t::saved_animals_pick_fighters:
        case breeder_state_t::trade_animals:
            ShowInPreviewSlots(animal_name, std::move(sprite_image), shiny_str);
            // Runs after the slots are drawn. A state may have no picker, and a picker may have no
            // redraw_buttons, so both are tested before the call.
            if (const SavedCreaturePicker* picker = SavedCreaturePickerOf(breeder_state); picker && picker->redraw_buttons) {
                picker->redraw_buttons();
            }
            break;
        default: break;
    }
    if (loading_saved_spinner) loading_saved_spinner->SetActive(false);
    // The lock rule compares a clicked name with the timed roster, which does not apply to saved
    // creatures, so their states leave the countdown subtext alone.
    if (ShowsSavedCreatures(breeder_state)) return;
    // This tests prev_clicked_breeder_animal and not the animal_name argument, so the selection
    // has to be stored before this method is called.
    if (!CurrAnimalIsLocked()) {
        HideCountdownSubtext();
        return;
    }
    // The flag makes UpdateCountdowns keep redrawing the text; the direct call below fills it at
    // once instead of at the next tick.
    showing_countdown_subtext = true;
    RedrawCountdownSubtext();
    engine::KeyValueStore& prefs = engine::World::Current().prefs();
    // The marker is kept in the key-value store with 0 as its default, so the first locked pick
    // brings up the popup and later ones read 1 and skip it.
    if (prefs.GetInt("showed_locked_popup", 0) == 0) {
        if (auto* popups = PopupController::Instance.get()) popups->ShowLockedPopup();
        prefs.SetInt("showed_locked_popup", 1);
    }
}

// Without the content or video controller nothing changes. Without a video file the placeholder is
// finished off at once, and with one the picture changes only when the player reports its start.
// The side is fixed in dad at the beginning, so a late start still reaches the side it was asked
// for.
void BreedControl::ShowPickVideo(const std::string& animal_name) {
    const bool dad = breeder_state == breeder_state_t::pick_a_dad;
    const ContentControl* content = ContentControl::Instance.get();
    auto* videos = VideoDriverNew::Instance.get();
    if (!content || !videos) return;
    const auto file = BaseVideoRequests::VideoPath(content->base_animal_videos_folder, animal_name);
    // An animal given up for this run has no video: its picture stays the placeholder.
    if (!file || !engine::FileExists(*file)) {
        // No start callback will come on this path, so the grey-out and the spinner have to be
        // cleared here.
        main_graphic_greyed_out = false;
        if (auto* spinner = (dad ? loading_dad_spinner : loading_mom_spinner).get()) spinner->SetActive(false);
        if (auto* picture = (dad ? dad_animal_ : mom_animal).get()) picture->color = engine::Color::white();
        return;
    }
    // The start may come later: it is dropped when the selection has changed since.
    auto on_started = [this, animal_name, dad] {
        // If fox is clicked and then owl before fox's video starts, fox's callback finds owl
        // selected and returns, leaving the picture and spinner to owl's own request.
        if (prev_clicked_breeder_animal != animal_name) return;
        const VideoDriverNew* driver = VideoDriverNew::Instance.get();
        if (engine::Image* picture = (dad ? dad_animal_ : mom_animal).get()) {
            // The image stops drawing the placeholder sprite and shows the video player's material
            // instead, the first player's for dad and the second's for mom.
            picture->sprite = nullptr;
            picture->material = driver ? (dad ? driver->mat_video_player_1 : driver->mat_video_player_2) : nullptr;
            picture->color = engine::Color::white();
            picture->rectTransform().SetSizeDelta({kVideoPictureSize, kVideoPictureSize});
        }
        RestartClip((dad ? breed_dad_graphic_ : breed_mom_graphic).get(), "Animal Graphic - Show");
        main_graphic_greyed_out = false;
        if (auto* spinner = (dad ? loading_dad_spinner : loading_mom_spinner).get()) spinner->SetActive(false);
    };
    if (dad) videos->PlayVideoDadAnimal(file->string(), on_started);
    else videos->PlayVideoMomAnimal(file->string(), on_started);
}

// Only the video depends on the file being there: the colours, menu buttons and splash below
// follow the selected creature even when its video is missing.
void BreedControl::ShowSavedVideo(const std::string& animal_name) {
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid) return;
    // The name is the saved creature's id here, so id 12 leads to creature_12.mp4 in the saved
    // videos folder.
    const auto file = std::filesystem::path(saved_grid->saved_videos_folder) / ("creature_" + animal_name + ".mp4");
    if (engine::FileExists(file)) {
        if (auto* videos = VideoDriverNew::Instance.get()) videos->PlayVideoSavedAnimal(file.string());
    }
    // On the saved screens the grid points result_data at the selected creature's cached stats.
    ResultControl& result = *ResultControl::Instance;
    // Two lookups are chained: the creature's Shiny stat gives a shiny kind, and that kind names
    // the stat that holds the colour scheme to load.
    const std::string_view colour_key = ShinyKindOf(result.result_data.Get("Shiny")).colour_scheme;
    // This comes before the gradient and the button recolouring because they follow the selected
    // creature's scheme. A failed load is logged and the rest goes on with whatever colours the
    // result holds.
    if (engine::Status loaded = result.LoadResultColorScheme(result.result_data.Get(std::string(colour_key))); !loaded) {
        LogError(loaded.error().message);
    }
    if (auto* gradients = GradientController::Instance.get()) {
        gradients->SetTargetGradient(GradientController::GetGradientFromColors(ResultControl::Instance->result_color_A, ResultControl::Instance->result_color_B), 0.1f, true);
    }
    if (MenuNavigation* menu = Menu()) {
        menu->RecolorSortAndSearchButtons();
        menu->RecolorViewDetailsButton();
    }
    // The splash clip runs for the first selection only; while white_hidden stays set, further
    // selections change the video and colours without replaying it.
    if (!white_hidden) {
        if (engine::Animation* transitions = switch_breed_states_animation.get()) {
            transitions->Stop();
            transitions->Play(ScreenResolutionUtils::is_tablet() ? "Animal Graphics - Hide White Splash (tablet)"
                                                                 : "Animal Graphics - Hide White Splash");
        }
        white_hidden = true;
    }
    main_graphic_greyed_out = false;
}

// A creature already picked replays its own slot; another one is previewed in the first free slot.
// With ids 12, -1, -1, selecting 12 replays slot 0 and empties slots 1 and 2, while selecting 40
// draws slot 1. With three ids taken, a fourth creature draws nothing. The picks themselves are
// not changed here.
void BreedControl::ShowInPreviewSlots(const std::string& animal_name, std::shared_ptr<const engine::Sprite> sprite_image,
                                        const std::string& shiny_str) {
    const bool trade = breeder_state == breeder_state_t::trade_animals;
    const std::array<int32_t, 3> ids = PickedSavedCreatures(breeder_state);
    WindowControl* windows = WindowControl::Instance.get();
    engine::GameObject* window =
        windows ? windows->GetWindow(trade ? "Trade - Animal Pick Graphics" : "Arena - Fighter Pick Graphics").get() : nullptr;
    // The trade window keeps its slots under a nested object, while the arena window holds them
    // directly; a missing window leaves root null.
    engine::GameObject* root = window && trade ? window->Find("anm_scale/self") : window;
    main_graphic_greyed_out = false;
    if (!root) return;
    std::array<engine::GameObject*, 3> slots{};
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = root->Find(kOfferSlotNames[i]);

    const std::optional<int32_t> selected = engine::ParseInt32(animal_name);
    // A name that is not a number falls back to -1, which is also the mark of a free slot, so the
    // test below needs selected as well as a match.
    const auto in_slot = std::find(ids.begin(), ids.end(), selected.value_or(-1));
    if (selected && in_slot != ids.end()) {
        RestartClip(slots[static_cast<size_t>(in_slot - ids.begin())], "Animal Graphic - Show");
        for (size_t i = 0; i < slots.size(); ++i) {
            // A free slot may still show a creature that was previewed but not picked, so it is
            // emptied when the selection returns to a picked one.
            if (ids[i] == -1 && slots[i]) MakeOfferSlotEmpty(*slots[i], trade);
        }
        return;
    }
    const auto empty = std::find(ids.begin(), ids.end(), -1);
    if (empty == ids.end()) return;
    engine::GameObject* slot = slots[static_cast<size_t>(empty - ids.begin())];
    if (!slot) return;
    // The grid points result_data at the selected creature's cached stats.
    const CreatureStats& shown = ResultControl::Instance->result_data;
    OfferSlotLook look;
    look.picture = std::move(sprite_image);
    look.shiny_str = shiny_str;
    look.name = shown.Get("Name");
    look.level = StatNumber(shown, "level", 1, false);
    look.next_level_exp = StatNumber(shown, "next_exp", 5, true);
    look.curr_exp = StatNumber(shown, "curr_exp", 0, true);
    // The arena shows the bar at every level; a trade shows it from level 2 on, so a level 1
    // creature has none there.
    look.show_level_bar = !trade || look.level > 1;
    if (trade) look.stars = StatNumber(shown, "Stars", 3, false);
    DrawOfferSlot(*slot, look);
    RestartClip(slot, "Animal Graphic - Show");
}

}  // namespace zorbel
