#pragma once
// Runs commands against the World frame by frame: prints the screen when it
// changes, taps buttons by number or label through the pointer (so a tap
// lands where a finger would), types into input fields, waits, and checks
// expectations in scripts. Called once a frame, after the layout pass.
#include "app/zorbel/Command.h"

#include <chrono>
#include <deque>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace zorbel::terminal {

class Session {
public:
    struct Options {
        bool script = false;  // commands come from a file: expect is allowed, failures end the run
        double expect_timeout = 10;  // seconds of real time
    };

    Session(engine::World& world, Options options, std::ostream& out, std::ostream& err);

    // Thread-safe: the reader of standard input feeds lines as they come.
    void AddLine(std::string line);
    // No more lines will come (end of input or of the script).
    void EndOfInput();

    // One frame's turn.
    void Tick();

    bool finished() const { return finished_; }
    int exitCode() const { return exit_code_; }

private:
    enum class Progress { Done, Waiting };
    std::optional<std::string> NextLine();
    Progress Run(const Command& command, bool first_turn);
    Progress Tap(const Command& command);
    Progress Type(const std::string& text);
    void PrintScreenIfChanged();
    void PrintOpenedUrls();
    void Fail(const std::string& message, int code);
    void Finish(int code);

    engine::World& world_;
    Options options_;
    std::ostream& out_;
    std::ostream& err_;

    std::mutex lines_mutex_;
    std::deque<std::string> lines_;
    bool input_ended_ = false;
    int line_number_ = 0;

    std::optional<Command> current_;
    double started_game_time_ = 0;
    std::chrono::steady_clock::time_point started_real_time_;
    std::string printed_;
    size_t printed_urls_ = 0;
    bool finished_ = false;
    int exit_code_ = 0;
};

}  // namespace zorbel::terminal
