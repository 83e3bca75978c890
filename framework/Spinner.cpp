/*
 * Turns its object about the z axis by an angle computed from a stopwatch, which restarts after
 * each full turn.
 */
#include "framework/Spinner.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

namespace zorbel {

void Spinner::Reflect(engine::TypeBuilder<Spinner>& type) { type.Field("spins_per_second", &Spinner::spins_per_second); }

void Spinner::Start() { spin_complete.Restart(); }

int64_t Spinner::PeriodMilliseconds() const {
    if (spins_per_second == 0 || !std::isfinite(spins_per_second)) return 0;
    // 4 turns a second give 250 ms, so 50 ms on the stopwatch is 72 degrees. A negative speed
    // gives a negative period and turns the other way, hence the fabs below.
    const auto period = static_cast<int64_t>(1000 / spins_per_second);
    // Above 1000 turns a second the whole-millisecond period would be 0.
    if (period == 0) return spins_per_second > 0 ? 1 : -1;
    return period;
}

void Spinner::Update() {
    const int64_t period = PeriodMilliseconds();
    if (period == 0) return;
    const float angle = static_cast<float>(spin_complete.ElapsedMilliseconds()) / static_cast<float>(period) * 360;
    transform().SetRotation(glm::angleAxis(glm::radians(-angle), glm::vec3(0, 0, 1)));
    if (std::fabs(angle) >= 360) spin_complete.Restart();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::Spinner);
