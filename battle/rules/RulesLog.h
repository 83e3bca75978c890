#pragma once
// Diagnostics of the battle rules. They never stop a battle: a malformed move
// degrades to a logged line and a harmless default. The lines go to a sink of
// this thread (each device of a friends match runs on its own thread); until
// the battle screens bind the engine log, the sink writes to standard error.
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
