#include "multiplayer/TradeControl.h"

namespace zorbel {

void TradeControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::TradeControl);
