#include "multiplayer/TradeControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

void TradeControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::TradeControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::TradeControl);
