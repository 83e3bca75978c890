/*
 * Hands the creature's current picture bytes and stats to the saved-creature grid, counting an
 * unsaved creature as success and an absent grid as an error.
 */
#include "core/AnimalImageStatsPair.h"

#include "core/SavedGridControl.h"

namespace zorbel {

engine::Status AnimalImageStatsPair::Resave() const {
    if (save_id == -1) return {};
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (saved_grid == nullptr) return engine::Error{"the saved creatures are not open before start-up"};
    return saved_grid->SaveCreature(mini_image_bytes, stats, save_id);
}

}  // namespace zorbel
