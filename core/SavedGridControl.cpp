// The saved creature store as the saved grid offers it to every screen: the
// start-up that opens it, the store's operations under their own names, and
// the result screen's Save button.
#include "core/SavedGridControl.h"

#include "content/ContentControl.h"
#include "core/ResultControl.h"
#include "core/SavedCreatureFiles.h"
#include "engine/core/World.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"

#include <string>

namespace zorbel {

void SavedGridControl::Reflect(engine::TypeBuilder<SavedGridControl>& type) {
    type.Method("PressSaveCreature", &SavedGridControl::PressSaveCreature);
}

// Must run before the other store calls: a default-made store has empty folder paths. The
// assignment replaces the whole store, its in-memory index included, so LoadAllQuickFacts has to
// come after it.
void SavedGridControl::InitSavedCreatures() {
    saved_creatures = SavedCreatureStore({.data_folder = engine::World::Current().dataFolder(),
                                          .log = [](const std::string& line) { LogError(line); }});
    saved_animals_folder = saved_creatures.saved_animals_folder().string();
    saved_videos_folder = saved_creatures.saved_videos_folder().string();
    // A failure is only logged; the store stays in place, and later operations report their own
    // errors.
    if (engine::Status made = saved_creatures.CreateFolders(); !made) LogError("ERROR: " + made.error().message);
}

int32_t SavedGridControl::NumSavedCreatures() const { return saved_creatures.NumSavedCreatures(); }

// Flattens the store's result into a plain number: -1 stands for any error, including no id being
// left above the largest one.
int32_t SavedGridControl::GetNextCreatureId() const {
    auto id = saved_creatures.GetNextCreatureId();
    if (!id) {
        LogError("ERROR: no id for the next saved creature: " + id.error().message);
        return -1;
    }
    return *id;
}

engine::Status SavedGridControl::SaveCreature(std::span<const uint8_t> mini_image_bytes, const CreatureStats& stats,
                                            int32_t save_id) {
    return saved_creatures.SaveCreature(mini_image_bytes, stats, save_id);
}

engine::Status SavedGridControl::SaveAllQuickFact_() { return saved_creatures.SaveAllQuickFact_(); }

void SavedGridControl::LoadAllQuickFacts() { saved_creatures.LoadAllQuickFacts(); }

AnimalImageStatsPair SavedGridControl::LoadSavedAnimal(const std::string& creature_name) const {
    return saved_creatures.LoadSavedAnimal(creature_name);
}

// ---------------------------------------------------------------------------
// The Save button.

namespace {
// Shared by the press and the asset contract below, so the sound that is played and the sound that
// is required stay the same.
constexpr const char* kSaveSound = "save";
}  // namespace

void SavedGridControl::PressSaveCreature() {
    auto* popups = PopupController::Instance.get();
    // A press while a popup is open is ignored, so no save starts behind it and no second popup
    // replaces it.
    if (popups && popups->curr_popup != PopupController::popup::none) return;
    // With 499 creatures the save goes ahead and makes the 500th; from 500 on it is refused before
    // anything is written.
    if (NumSavedCreatures() >= kMaxSavedCreatures) {
        ShowSlotsFullPopup();
        return;
    }
    // A further press for the same result skips the save but still plays the sound and shows the
    // popup, so it confirms again without making a second copy.
    if (!already_pressed_save) {
        const auto* content = ContentControl::Instance.get();
        const std::filesystem::path video = content ? content->temp_result_video_path : std::filesystem::path{};
        // Whole or nothing: on failure the store has removed what it wrote, so
        // a later press saves this creature once, under a new id.
        auto saved = saved_creatures.SaveNewCreature(ResultControl::Instance->result_mini_spr_bytes, ResultControl::Instance->result_data, video);
        if (!saved) {
            LogError("ERROR: the creature could not be saved: " + saved.error().message);
            ShowSaveFailedPopup();
            return;
        }
        // Set only after the store reports success, so a failed save leaves the button able to try
        // again.
        already_pressed_save = true;
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX(kSaveSound, 0.5f, 1, 0);
    // Audio and popups are both optional here: the creature is already on disk, and without them
    // only the confirmation is missing.
    if (!popups) return;
    popups->ShowPopupOkay(Translated("SAVED"),
                          "<b>" + Translated("Creature saved!") + "</b> " +
                              Translated("You can view your saved creatures in the Main Menu"),
                          PopupController::popup_color::blue, nullptr, "OKAY");
}

void SavedGridControl::ShowSlotsFullPopup() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    auto* popups = PopupController::Instance.get();
    if (!popups) return;
    std::string body = Translated("You have too many saved creatures (MAX). You must delete some before saving more!");
    // The number is put in after translation, so translated texts must keep the letters MAX:
    // "(MAX)" becomes "(500)". Only the first occurrence is replaced, and a text without it is
    // shown as it stands.
    if (const size_t max = body.find("MAX"); max != std::string::npos) {
        body.replace(max, 3, std::to_string(kMaxSavedCreatures));
    }
    popups->ShowPopupOkay(Translated("SAVE SLOTS FULL"), body, PopupController::popup_color::undefined, nullptr, "OKAY");
}

// Leaves already_pressed_save alone; the caller returns right after this, so the press the text
// invites runs the whole save again.
void SavedGridControl::ShowSaveFailedPopup() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    auto* popups = PopupController::Instance.get();
    if (!popups) return;
    popups->ShowPopupOkay(Translated("ERROR"), Translated("This creature could not be saved. Please try again!"),
                          PopupController::popup_color::undefined, nullptr, "OKAY");
}

// Names what the Save button relies on outside the code: a child "Save" with a Button under the
// result screen's bottom buttons, and the save sound. Renaming either one means changing this too.
// The result screen's instance is dereferenced unchecked, so it must exist when the contract is
// evaluated.
ZORBEL_ASSET_CONTRACT(SaveButton) {
    const ResultControl& result = *ResultControl::Instance;
    contract.Object("SavedGridControl.create_more_bottom_buttons", result.create_more_bottom_buttons.get(),
                    {.children = {{"Save", "Button"}}});
    contract.Asset(ResourceControl::SoundKey(kSaveSound));
}

}  // namespace zorbel

// Stands outside the namespace, hence the fully qualified name.
ENGINE_REGISTER_COMPONENT(zorbel::SavedGridControl);
