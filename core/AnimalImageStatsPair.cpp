#include "core/AnimalImageStatsPair.h"

#include "core/CreatureRecord.h"
#include "core/MainController.h"
#include "engine/io/Files.h"

#include <filesystem>
#include <string>

namespace zorbel {

// The creature's file, written whole; the quick-facts entry comes with the saved creature store.
engine::Status AnimalImageStatsPair::Resave() const {
    if (save_id == -1) return {};
    const MainController* hub = MainController::Instance.get();
    if (hub == nullptr || hub->saved_animals_folder.empty()) return engine::Error{"no saved-creatures folder"};
    auto record = CreatureToBytes(mini_image_bytes, stats);
    if (!record) return engine::Error{record.error().message};
    return engine::WriteFileAtomic(std::filesystem::path(hub->saved_animals_folder) /
                                       ("creature_" + std::to_string(save_id) + ".bytes"),
                                   *record);
}

}  // namespace zorbel
