/*
 * Logs calls with the World's game time and defers answers through its dispatch queue.
 */
#include "engine/sdk/StandIn.h"

#include "engine/core/World.h"

namespace engine {

std::vector<double> SdkStandIn::TimesOf(std::string_view what) const {
    std::vector<double> times;
    for (const Call& call : calls_) {
        if (call.what == what) times.push_back(call.time);
    }
    return times;
}

void SdkStandIn::Record(std::string what, std::string argument) {
    calls_.push_back({world_.clock().time(), std::move(what), std::move(argument)});
}

void SdkStandIn::Answer(std::function<void()> answer) {
    world_.dispatch().Post([self = weak_from_this(), answer = std::move(answer)] {
        if (self.lock()) answer();
    });
}

}  // namespace engine
