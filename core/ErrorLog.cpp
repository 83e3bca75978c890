/*
 * Collects diagnostic lines in a locked queue and moves them onto a rich-text overlay. Both entry
 * points filter and escape a line before queuing it, and the drain hands the lines to PrintLog one
 * at a time. The mutex covers the queue alone, so draining and printing must stay on the thread
 * that reads the overlay.
 */
#include "core/ErrorLog.h"

#include "engine/ui/RichText.h"

#include <utility>

namespace zorbel {

bool ErrorLog::LogError(std::string str) {
    if (str.find("_MainTex") != std::string::npos) {
        return false;
    }
    // Log lines quote downloaded and received text: on the overlay's rich
    // text, a tag inside one must show as text, never restyle the overlay.
    Queue(engine::EscapeRichText(str));
    return true;
}

void ErrorLog::Queue(std::string line) {
    std::lock_guard lock(pending_mutex_);
    new_logs_.push_back(std::move(line));
    while (new_logs_.size() > max_pending) {
        new_logs_.pop_front();
    }
}

void ErrorLog::HandleLog(std::string_view logString, std::string_view stackTrace, LogType type) {
    // With the overlay off these lines are discarded, whereas those from LogError still queue up
    // for later.
    if (!show_errors() || (type != LogType::Error && type != LogType::Exception)) {
        return;
    }
    if (logString.empty() && stackTrace.empty()) {
        return;
    }
    std::string text;
    if (logString.empty()) {
        text = stackTrace;
    } else if (stackTrace.empty()) {
        text = logString;
    } else {
        text = std::string(logString) + " ... " + std::string(stackTrace);
    }
    if (text.find("_MainTex") != std::string::npos) {
        return;
    }
    // Escaping comes before wrapping, or the colour tag itself would show as text.
    Queue("<color=#ff0000>" + engine::EscapeRichText(text) + "</color>");
}

std::size_t ErrorLog::DrainOnFixedStep() {
    if (!show_errors()) {
        return 0;
    }
    std::deque<std::string> lines;
    {
        // The swap keeps the lock short, so threads that log do not wait while the overlay text is
        // rebuilt.
        std::lock_guard lock(pending_mutex_);
        lines.swap(new_logs_);
    }
    for (auto& line : lines) {
        PrintLog(std::move(line));
    }
    // Counts the drained lines, even those already pushed off again: 20 lines return 20 and leave
    // 16 on show.
    return lines.size();
}

void ErrorLog::PrintLog(std::string str) {
    past_logs_.push_front(std::move(str));
    if (past_logs_.size() > max_shown) {
        past_logs_.pop_back();
    }
    error_text_.clear();
    for (const auto& line : past_logs_) {
        error_text_ += line;
        error_text_ += '\n';
    }
}

std::vector<std::string> ErrorLog::new_logs() const {
    std::lock_guard lock(pending_mutex_);
    return {new_logs_.begin(), new_logs_.end()};
}

}  // namespace zorbel
