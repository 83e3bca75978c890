#pragma once
// What the terminal tells the player beside the screen: "zorbel: " lines on
// the error stream, for what no screen of the game shows, such as saved
// progress that could not be read back or is not being kept.
#include <iosfwd>
#include <string_view>

namespace engine {
class World;
}

namespace zorbel::terminal {

// One "zorbel: <line>" line, flushed at once: a kill may follow.
void SayToPlayer(std::ostream& err, std::string_view line);

// What befell the player's progress, each said once in a run: a store that
// had to start from its last good copy or from nothing, and the first save
// that failed (the engine logs both).
class ProgressNotices {
public:
    explicit ProgressNotices(std::ostream& err) : err_(err) {}
    // Once a frame, on the World's thread.
    void Watch(engine::World& world);

private:
    std::ostream& err_;
    bool told_start_ = false;
    bool told_fault_ = false;
};

}  // namespace zorbel::terminal
