/*
 * Copies an engine log into a file of limited size. Open creates the file and the Sink that owns
 * it; Follow writes the entries the log already holds and then registers a listener for later
 * ones. Both paths end in Sink::Write, whose mutex guards the size count and keeps lines whole.
 */
#include "app/zorbel/LogFile.h"

#include "engine/io/Files.h"

#include <cstdio>

namespace zorbel::terminal {

engine::Result<std::unique_ptr<LogFile>> LogFile::Open(const std::filesystem::path& path, uintmax_t limit) {
    ZORBEL_TRY(engine::CreateDirectories(path.parent_path()));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return engine::Error{"cannot write " + path.string()};
    auto sink = std::make_shared<Sink>();
    sink->file = std::move(file);
    sink->limit = limit;
    return std::unique_ptr<LogFile>(new LogFile(std::move(sink)));
}

LogFile::~LogFile() {
    // The lock fails if Follow was never called or the log is already gone; then there is no
    // listener to remove.
    if (auto log = log_.lock()) log->RemoveListener(listener_);
}

void LogFile::Follow(const std::shared_ptr<engine::EngineLog>& log) {
    // Lines written between these two calls would be lost: follow a World before it runs other threads.
    for (const engine::LogEntry& entry : log->Entries()) sink_->Write(entry.level, entry.message);
    // The listener captures the sink, not `this`, so a late call still finds a live object.
    listener_ = log->AddListener([sink = sink_](engine::LogLevel level, const std::string& message) {
        sink->Write(level, message);
    });
    log_ = log;
}

void LogFile::Sink::Write(engine::LogLevel level, const std::string& message) {
    std::lock_guard lock(mutex);
    if (full) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%9.3f ", seconds);
    std::string line = stamp;
    line += '[';
    line += engine::LogLevelName(level);
    line += "] ";
    line += message;
    line += '\n';
    // With a limit of 100 and 90 written, a 20-byte line is replaced by the notice, which is
    // written even if it passes the limit itself.
    if (written + line.size() > limit) {
        full = true;
        line = std::string(stamp) + "[Log] the log is full; later lines are dropped\n";
    }
    // Flushing each line keeps the file current should the process end abruptly.
    file << line << std::flush;
    written += line.size();
}

}  // namespace zorbel::terminal
