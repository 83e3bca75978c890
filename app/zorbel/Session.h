#pragma once
// Runs commands against the World frame by frame. The screen is printed once
// it has settled, not at every step of an animation, and the numbers a
// person reads on a printed screen are the numbers "tap N" takes until the
// next print. Taps and drags go through the injected pointer, so they land
// where a finger would; a tap that a finger could not make (under a popup,
// under a cover) is refused with a message. Called once a frame, after the
// layout pass.
#include "app/zorbel/Command.h"
#include "app/zorbel/Marks.h"
#include "app/zorbel/ScreenView.h"
#include "app/zorbel/Scroller.h"
#include "engine/ui/ScreenText.h"

#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class InputField;
class World;
}

namespace zorbel::terminal {

class Session {
public:
    struct Options {
        bool script = false;  // commands come from a file: expect is allowed, failures end the run
        double expect_timeout = 10;  // seconds of game time
    };

    // A changed screen is printed once its texts and fades have held still
    // this long (game seconds), or, on a screen that keeps changing, this
    // long after it first differed from the last print (or, after a screen
    // on its way out, after the next began to come in).
    static constexpr double kSettleSeconds = 0.25;
    static constexpr double kLongestUnsettled = 1.5;
    // A screen on its way out (see `Leaving`) is printed only once it has
    // shown this long: the next screen comes sooner (the game's longest
    // hand-over, from the arena's round-over to the menu, takes 1.75 s).
    static constexpr double kLongestLeaving = 2.5;
    // A tap that changes nothing on the screen this long is reported.
    static constexpr double kNoChangeSeconds = 3;

    // At most this many lines are taken in one frame, so a flood of input
    // (yes screen | zorbel) cannot hold a frame up.
    static constexpr int kLinesPerFrame = 4;

    // The lines still to run, at most kCapacity of them: a reader of standard
    // input or of the script waits while it is full. Shared, so that the reader,
    // blocked in a read when the game quits, never feeds a session that is gone.
    class Input {
    public:
        static constexpr size_t kCapacity = 64;
        // A longer line is no command; only its start is kept to say so.
        static constexpr size_t kLongestLine = 4096;

        struct Line {
            std::string text;
            bool too_long = false;
        };

        // Waits while the queue is full; false once the input is closed (the
        // session needs no more lines).
        bool AddLine(std::string line);
        // Reads lines until the stream ends or the input is closed, then ends the input.
        void ReadFrom(std::istream& in);
        // No more lines will come (end of input or of the script).
        void End();
        // The session is over: a reader waiting for room gives up.
        void Close();
        std::optional<Line> Next();
        bool Ended() const;

    private:
        mutable std::mutex mutex_;
        std::condition_variable room_;
        std::deque<Line> lines_;
        bool ended_ = false;
        bool closed_ = false;
    };

    Session(engine::World& world, Options options, std::ostream& out, std::ostream& err);

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Thread-safe, as is the Input itself; waits while the input is full.
    void AddLine(std::string line) { input_->AddLine(std::move(line)); }
    void EndOfInput() { input_->End(); }
    std::shared_ptr<Input> input() const { return input_; }

    // One frame's turn.
    void Tick();

    bool finished() const { return finished_; }
    int exitCode() const { return exit_code_; }

private:
    enum class Progress { Done, Waiting };
    std::optional<Input::Line> NextLine();
    bool StartNext();
    void Look();
    void Print();
    // The screen as last printed, but for its clocks: what a tap's numbers and "nothing changed" go by.
    bool Settled() const { return view_.steady == printed_.steady; }
    bool Leaving() const;
    Progress Run(const Command& command);
    Progress Tap(const Command& command);
    Progress Scroll(const Command& command);
    Progress Type(const std::string& text);
    Progress Erase(int characters);
    engine::InputField* FieldToEdit();
    Progress HoldKey(const Command& command);
    Progress Expect(const std::string& text);
    // Whether the current command has waited less than the timeout, in game time.
    bool InTime() const;
    const ViewButton* FindPrinted(const Command& command);
    const engine::ScreenItem* OnScreen(const ViewButton& button) const;
    bool UnderPassingCover(const engine::ScreenItem& item) const;
    bool Refused(const engine::ScreenItem& item, const std::string& name);
    void WatchForNoChange();
    void PrintOpenedUrls();
    void Fail(const std::string& message, int code);
    void Finish(int code);

    engine::World& world_;
    Options options_;
    std::ostream& out_;
    std::ostream& err_;

    std::shared_ptr<Input> input_ = std::make_shared<Input>();
    int line_number_ = 0;

    std::optional<Command> current_;
    bool begun_ = false;  // the current command has sent its input and waits for it to land
    double started_game_time_ = 0;

    engine::ScreenText::Reading reading_;  // kept from frame to frame, read again where it changed
    MarkedState marked_;                   // what the last reading's marks read beyond it
    std::vector<engine::ScreenItem> items_;  // this frame's screen
    ScreenView view_;                        // ... as it would print
    ScreenView printed_;                     // the last print, whose numbers taps take
    std::vector<engine::ScreenItem> printed_items_;  // ... and what it showed
    std::vector<std::pair<const engine::GameObject*, int>> fades_;  // this frame's opacities
    double changed_at_ = 0;
    std::optional<double> unprinted_since_;
    std::optional<double> arriving_since_;  // since then the unprinted screen is no longer on its way out

    // After a tap: the screen it was made on, until it changes or the time is up.
    struct Watch {
        std::string before;
        double until = 0;
        size_t urls = 0;
        std::string dimmed;  // the tapped button's label when it showed dimmed
    };
    std::string tapped_dimmed_;  // ... noted as the tap is sent
    std::optional<Watch> watch_;
    engine::Ref<ScrollRegion> scrolled_;
    float offset_before_ = 0;

    size_t printed_urls_ = 0;
    bool finished_ = false;
    int exit_code_ = 0;
};

}  // namespace zorbel::terminal
