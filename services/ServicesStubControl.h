#pragma once
// A placeholder component of the persistent services object; nothing binds or reads it.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class ServicesStubControl : public engine::Component {
    ENGINE_COMPONENT(ServicesStubControl, engine::Component)

public:
    static inline thread_local engine::Ref<ServicesStubControl> Instance;
};

}  // namespace zorbel
