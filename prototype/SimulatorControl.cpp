#include "prototype/SimulatorControl.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::SimulatorControl);
