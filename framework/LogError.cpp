#include "framework/LogError.h"

#include "engine/core/Log.h"

#include <utility>

namespace zorbel {
namespace {

// Set at start-up, before any World runs; only read afterwards.
ErrorSink& RegisteredSink() {
    static ErrorSink sink = nullptr;
    return sink;
}

}  // namespace

bool RegisterErrorSink(ErrorSink sink) {
    if (RegisteredSink()) return false;
    RegisteredSink() = sink;
    return true;
}

void LogError(std::string line) {
    if (const ErrorSink sink = RegisteredSink()) {
        sink(std::move(line));
    } else {
        engine::Debug::LogError(std::move(line));
    }
}

}  // namespace zorbel
