#pragma once
// What the recorded stand-ins of the platform's SDKs share: every answer comes
// through the World's dispatch queue at the start of a later frame, never
// inside the call that asked (as the real SDKs answer), and every call is
// recorded with the game time it was made at, so tests can read the order
// and the schedule of what the game asked. Nothing is logged: keys and ids
// handed to an SDK stay out of the log.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class SdkStandIn : public std::enable_shared_from_this<SdkStandIn> {
public:
    struct Call {
        double time = 0;       // game time of the call
        std::string what;      // the operation's name
        std::string argument;  // the first argument that is no secret, or ""
    };

    explicit SdkStandIn(World& world) : world_(world) {}
    virtual ~SdkStandIn() = default;

    const std::vector<Call>& calls() const { return calls_; }
    // The game times of every call of `what`.
    std::vector<double> TimesOf(std::string_view what) const;
    int CountOf(std::string_view what) const { return static_cast<int>(TimesOf(what).size()); }

protected:
    void Record(std::string what, std::string argument = {});
    // Runs `answer` at the start of the next frame, unless the stand-in is gone by then.
    void Answer(std::function<void()> answer);

private:
    World& world_;
    std::vector<Call> calls_;
};

}  // namespace engine
