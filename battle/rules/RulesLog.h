#pragma once
// Diagnostics of the battle rules. They never stop a battle: a malformed move
// degrades to a logged line and a harmless default. The lines go to the engine
// log of the calling thread's World, unless this thread installed a sink of its
// own (tests read the lines through one).
#include <functional>
#include <string_view>

namespace zorbel {

using RulesLogSink = std::function<void(std::string_view line)>;

void RulesLog(std::string_view line);

// Replaces this thread's sink for the lifetime of the object, then restores it.
class ScopedRulesLogSink {
public:
    explicit ScopedRulesLogSink(RulesLogSink sink);
    ~ScopedRulesLogSink();
    ScopedRulesLogSink(const ScopedRulesLogSink&) = delete;
    ScopedRulesLogSink& operator=(const ScopedRulesLogSink&) = delete;

private:
    RulesLogSink previous_;
};

}  // namespace zorbel
