#pragma once
// The log of a run in a file: every line of the World's engine log (the
// game's error log writes there too), from the World's start to its end,
// each with the seconds since the file was opened. Bounded: past the limit
// one last line says so and the rest is dropped, so a run left going for
// days cannot fill the disk.
#include "engine/core/Log.h"
#include "engine/core/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace zorbel::terminal {

class LogFile {
public:
    static constexpr uintmax_t kDefaultLimit = 16 * 1024 * 1024;

    // Creates the folder and starts the file afresh.
    static engine::Result<std::unique_ptr<LogFile>> Open(const std::filesystem::path& path,
                                                         uintmax_t limit = kDefaultLimit);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Writes what the log already holds, then every later line as it comes
    // (from any thread), until the file or the log goes.
    void Follow(const std::shared_ptr<engine::EngineLog>& log);

private:
    // Shared with the listener, which may still run on a worker thread as the file goes.
    struct Sink {
        std::mutex mutex;
        std::ofstream file;
        uintmax_t limit = 0;
        uintmax_t written = 0;
        bool full = false;
        std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
        void Write(engine::LogLevel level, const std::string& message);
    };

    explicit LogFile(std::shared_ptr<Sink> sink) : sink_(std::move(sink)) {}

    std::shared_ptr<Sink> sink_;
    std::weak_ptr<engine::EngineLog> log_;
    engine::EngineLog::ListenerId listener_ = 0;
};

}  // namespace zorbel::terminal
