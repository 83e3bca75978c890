#pragma once
// The engine log of one World. Anything may write to it from any thread (HTTP
// workers, socket threads); listeners run on the writing thread, so they must
// be thread-safe themselves. The game's error log hooks in as a listener.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are for a developer's eyes: the log keeps them only while its
// debug switch is on, so what they quote (a device's location) stays out of
// the log of a normal run.
enum class LogLevel { Log, Warning, Error, Exception, Assert, Debug };

std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Log;
    std::string message;
};

class EngineLog {
public:
    using Listener = std::function<void(LogLevel, const std::string& message)>;
    using ListenerId = uint64_t;

    void Write(LogLevel level, std::string message);

    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);

    // Echo every entry to stderr (the game does; tests leave it off).
    void SetEchoToStderr(bool echo);
    // Keep Debug lines (off unless a developer asks for them).
    void SetDebugEnabled(bool enabled);

    // The most recent entries, oldest first, for tests and diagnostics.
    std::vector<LogEntry> Entries() const;
    // True when an entry of this level contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    static constexpr size_t kKeptEntries = 2000;

    mutable std::mutex mutex_;
    std::deque<LogEntry> entries_;
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> listeners_;
    ListenerId next_id_ = 1;
    bool echo_ = false;
    bool debug_enabled_ = false;
};

// Writes to the log of the World of the calling thread; a thread without a
// World (a worker that was not handed a log) writes to stderr.
namespace Debug {
void Log(std::string message);
void LogDebug(std::string message);
void LogWarning(std::string message);
void LogError(std::string message);
void LogException(const std::exception& exception);
void LogAssert(std::string message);
void Write(LogLevel level, std::string message);
}  // namespace Debug

}  // namespace engine
