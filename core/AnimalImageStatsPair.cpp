#include "core/AnimalImageStatsPair.h"

#include "core/MainController.h"

namespace zorbel {

engine::Status AnimalImageStatsPair::Resave() const {
    if (save_id == -1) return {};
    MainController* hub = MainController::Instance.get();
    if (hub == nullptr) return engine::Error{"the saved creatures are not open before start-up"};
    return hub->SaveCreature(mini_image_bytes, stats, save_id);
}

}  // namespace zorbel
