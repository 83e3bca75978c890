#include "battle/rules/RulesLog.h"

#include <cstdio>
#include <utility>

namespace zorbel {
namespace {

thread_local RulesLogSink current_sink;

}  // namespace

void RulesLog(std::string_view line) {
    if (current_sink) {
        current_sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

ScopedRulesLogSink::ScopedRulesLogSink(RulesLogSink sink) : previous_(std::exchange(current_sink, std::move(sink))) {}

ScopedRulesLogSink::~ScopedRulesLogSink() { current_sink = std::move(previous_); }

}  // namespace zorbel
