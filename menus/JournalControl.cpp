#include "menus/JournalControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

void JournalControl::Init() {}

void JournalControl::AttemptSaveMiniImage(const std::string&, const std::string&, const std::string&, int32_t,
                                          std::shared_ptr<engine::Texture2D>) {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::JournalControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::JournalControl);
