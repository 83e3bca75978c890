/*
 * Sends each rules line to the calling thread's sink, or to the engine log when none is set.
 */
#include "battle/rules/RulesLog.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace zorbel {
namespace {

thread_local RulesLogSink current_sink;

}  // namespace

void RulesLog(std::string_view line) {
    if (current_sink) {
        current_sink(line);
        return;
    }
    engine::Debug::Log(std::string(line));
}

ScopedRulesLogSink::ScopedRulesLogSink(RulesLogSink sink) : previous_(std::exchange(current_sink, std::move(sink))) {}

// Nested scopes must end in reverse order, since each restores the sink it replaced.
ScopedRulesLogSink::~ScopedRulesLogSink() { current_sink = std::move(previous_); }

}  // namespace zorbel
