#pragma once
// The battle of one match; lives on the window "Battle - CONTROLLER" while a battle exists.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class BattleController : public engine::Component {
    ENGINE_COMPONENT(BattleController, engine::Component)

public:
    static inline thread_local engine::Ref<BattleController> Instance;
};

}  // namespace zorbel
