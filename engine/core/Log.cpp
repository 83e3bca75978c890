/*
 * Stores recent messages in a bounded queue and passes each one to stderr, if asked, and to the
 * listeners. One mutex guards the entries, listeners and switches, but output and listener calls
 * happen after it is released. The Debug functions find the log through the calling thread's World
 * and fall back to stderr without one.
 */
#include "engine/core/Log.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "Log";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Exception: return "Exception";
        case LogLevel::Assert: return "Assert";
        case LogLevel::Debug: return "Debug";
    }
    return "Log";
}

void EngineLog::Write(LogLevel level, std::string message) {
    std::vector<std::shared_ptr<Listener>> listeners;
    bool echo;
    {
        std::lock_guard lock(mutex_);
        // A Debug line dropped here reaches neither the echo nor the listeners.
        if (level == LogLevel::Debug && !debug_enabled_) return;
        // At 2000 entries the oldest makes room for the new one.
        if (entries_.size() == kKeptEntries) entries_.pop_front();
        entries_.push_back({level, message});
        listeners.reserve(listeners_.size());
        // Sharing ownership keeps a listener alive through the calls below, even if it is removed
        // meanwhile.
        for (auto& [id, listener] : listeners_) listeners.push_back(listener);
        echo = echo_;
    }
    // data() is fit for %s because every name is a string literal and so ends in a null character.
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), message.c_str());
    // Called outside the lock so that a listener may log in turn.
    for (auto& listener : listeners) (*listener)(level, message);
}

EngineLog::ListenerId EngineLog::AddListener(Listener listener) {
    std::lock_guard lock(mutex_);
    ListenerId id = next_id_++;
    listeners_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

// A Write that has already copied the list may still call this listener after the removal returns,
// so what it captures must remain valid that long.
void EngineLog::RemoveListener(ListenerId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void EngineLog::SetEchoToStderr(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void EngineLog::SetDebugEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    debug_enabled_ = enabled;
}

std::vector<LogEntry> EngineLog::Entries() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can go through it without the lock while others write.
    return {entries_.begin(), entries_.end()};
}

bool EngineLog::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    });
}

void EngineLog::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

namespace Debug {

void Write(LogLevel level, std::string message) {
    if (World* world = World::TryCurrent()) {
        world->log().Write(level, std::move(message));
    } else if (level != LogLevel::Debug) {
        // Without a World there is no debug switch to ask, so Debug lines are dropped and the
        // other levels printed.
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), message.c_str());
    }
}

void Log(std::string message) { Write(LogLevel::Log, std::move(message)); }
void LogDebug(std::string message) { Write(LogLevel::Debug, std::move(message)); }
void LogWarning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
void LogError(std::string message) { Write(LogLevel::Error, std::move(message)); }
void LogAssert(std::string message) { Write(LogLevel::Assert, std::move(message)); }
void LogException(const std::exception& exception) { Write(LogLevel::Exception, exception.what()); }

}  // namespace Debug
}  // namespace engine
