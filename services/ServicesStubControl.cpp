/*
 * Registers a component without any behaviour of its own.
 */
#include "services/ServicesStubControl.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ServicesStubControl);
