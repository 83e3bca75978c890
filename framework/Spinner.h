#pragma once
// A loading spinner: turns clockwise `spins_per_second` times a second,
// stepping with whole milliseconds of its stopwatch.
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace zorbel {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner, engine::Component)

public:
    float spins_per_second = 4;
    engine::Stopwatch spin_complete;

    // Milliseconds per turn, at least 1 in size; 0 when the spinner stands still.
    int64_t PeriodMilliseconds() const;

    static void Reflect(engine::TypeBuilder<Spinner>& type);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zorbel
