#pragma once
// The game's one sink for developer diagnostics. Game code queues lines with
// LogError on the main thread; the engine's log callback queues its errors
// from any thread; the fixed step moves the queue onto the overlay, newest
// line on top. The hub (MainController) owns one and forwards to it.
#include "engine/core/Log.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class ErrorLog {
public:
    using LogType = engine::LogLevel;

    // Lines kept on the overlay.
    static constexpr std::size_t max_shown = 16;
    // Lines kept waiting while the overlay is off; older ones are dropped so a
    // long session with the overlay off does not grow without bound.
    static constexpr std::size_t max_pending = 1000;

    // Queues a line unless it names the shader property "_MainTex" (a known
    // harmless engine complaint), its tags escaped: the overlay is rich text
    // and log lines quote outside text. False when it was dropped. Safe from
    // any thread.
    bool LogError(std::string str);

    // The engine's log callback, possibly on another thread. An empty text
    // counts as absent.
    void HandleLog(std::string_view logString, std::string_view stackTrace, LogType type);

    // The fixed-step drain: while the overlay is on, every queued line goes
    // on show, oldest first. Returns how many lines it showed.
    std::size_t DrainOnFixedStep();

    // Puts one line on top of the overlay.
    void PrintLog(std::string str);

    void SetShowErrors(bool on) { show_errors_.store(on); }
    bool show_errors() const { return show_errors_.load(); }

    // Lines on show, newest first.
    const std::deque<std::string>& past_logs() const { return past_logs_; }
    // The overlay's text: every line on show followed by a line feed.
    const std::string& error_text() const { return error_text_; }
    // A copy of the lines still waiting, oldest first.
    std::vector<std::string> new_logs() const;

private:
    void Queue(std::string line);

    std::atomic<bool> show_errors_{false};
    mutable std::mutex pending_mutex_;
    std::deque<std::string> new_logs_;  // guarded by pending_mutex_
    std::deque<std::string> past_logs_;
    std::string error_text_;
};

}  // namespace zorbel
