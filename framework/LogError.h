#pragma once
// The game's one sink for developer diagnostics, for code in every folder
// that needs nothing else: the line goes to the error log the hub registers
// from its own file (ZORBEL_LOGS_ERRORS below), or to the engine log while
// none is registered. Main thread.
#include <string>

namespace zorbel {

void LogError(std::string line);

using ErrorSink = void (*)(std::string line);
// Done at start-up by ZORBEL_LOGS_ERRORS; one sink, a second is refused (false).
bool RegisterErrorSink(ErrorSink sink);

}  // namespace zorbel

// In the sink's .cpp, outside any namespace.
#define ZORBEL_LOGS_ERRORS(Function)                                                                        \
    namespace {                                                                                             \
    [[maybe_unused]] const bool zorbel_error_sink_registered = ::zorbel::RegisterErrorSink(Function);       \
    }
