#pragma once
// The data-format gate at the end of start-up: brings the saved state to the
// current format, then lets the hub finish starting.
#include "engine/scene/Component.h"

namespace zorbel {

class ConverterControl : public engine::Component {
    ENGINE_COMPONENT(ConverterControl, engine::Component)

public:
    static inline thread_local engine::Ref<ConverterControl> Instance;

    // The only saved-state format there is; a fresh install starts in it.
    static constexpr int current_update_version = 5;

    void StartUpdating();
};

}  // namespace zorbel
