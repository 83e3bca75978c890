#include "menus/JournalControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

void JournalControl::Init() {}

void JournalControl::AttemptSaveMiniImage(const std::string&, const std::string&, const std::string&, int32_t,
                                          std::shared_ptr<engine::Texture2D>) {}

// The journal's entry view takes the full picture when it comes with the journal's screens.
void JournalControl::GotFullResImage(std::shared_ptr<engine::Sprite>, const engine::Bytes&, const std::string&) {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::JournalControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::JournalControl);
