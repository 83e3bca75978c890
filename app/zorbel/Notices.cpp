/*
 * Tells the player about lost or failing progress by polling: each call of Watch compares the
 * world's store and the engine's first write fault with two flags, so neither notice repeats.
 */
#include "app/zorbel/Notices.h"

#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/WriteFaults.h"

#include <ostream>
#include <string>

namespace zorbel::terminal {

void SayToPlayer(std::ostream& err, std::string_view line) { err << "zorbel: " << line << std::endl; }

void ProgressNotices::Watch(engine::World& world) {
    if (!told_start_) {
        told_start_ = true;
        using From = engine::KeyValueStore::Recovery::From;
        if (const auto& recovery = world.prefs().recovery()) {
            SayToPlayer(err_, "the saved progress could not be read (" + recovery->cause + "); " +
                                  (recovery->from == From::LastGoodCopy
                                       ? "the game went back to its last good copy"
                                       : "there was no good copy to go back to, so the game starts from the beginning"));
        }
    }
    // This flag is set only when a fault is found, so the question is asked on each call until
    // then; the start flag above is spent on the first call, recovery or not.
    if (!told_fault_) {
        if (const std::optional<engine::WriteFault> fault = engine::FirstWriteFault()) {
            told_fault_ = true;
            SayToPlayer(err_, "progress is not being kept: " + engine::DescribeWriteFault(*fault));
        }
    }
}

}  // namespace zorbel::terminal
