#include "app/zorbel/Session.h"

#include "app/zorbel/Marks.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>

namespace zorbel::terminal {

using engine::ScreenItem;

namespace {

std::string Quoted(const std::string& label) { return "\"" + label + "\""; }

}  // namespace

Session::Session(engine::World& world, Options options, std::ostream& out, std::ostream& err)
    : world_(world), options_(options), out_(out), err_(err) {}

Session::~Session() { input_->Close(); }

bool Session::Input::AddLine(std::string text) {
    Line line{std::move(text)};
    if (line.text.size() > kLongestLine) {
        line.text.resize(kLongestLine);
        line.too_long = true;
    }
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return closed_ || lines_.size() < kCapacity; });
    if (closed_) return false;
    lines_.push_back(std::move(line));
    return true;
}

void Session::Input::ReadFrom(std::istream& in) {
    std::streambuf& source = *in.rdbuf();
    for (;;) {
        // Read by hand so that an endless line holds no more than it needs to be refused.
        std::string line;
        int c;
        while ((c = source.sbumpc()) != std::char_traits<char>::eof() && c != '\n') {
            if (line.size() <= kLongestLine) line.push_back(static_cast<char>(c));
        }
        const bool at_end = c == std::char_traits<char>::eof();
        if (at_end && line.empty()) break;
        if (!AddLine(std::move(line))) return;
        if (at_end) break;
    }
    End();
}

void Session::Input::End() {
    std::lock_guard lock(mutex_);
    ended_ = true;
}

void Session::Input::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        lines_.clear();
    }
    room_.notify_all();
}

std::optional<Session::Input::Line> Session::Input::Next() {
    std::optional<Line> line;
    {
        std::lock_guard lock(mutex_);
        if (lines_.empty()) return std::nullopt;
        line = std::move(lines_.front());
        lines_.pop_front();
    }
    room_.notify_one();
    return line;
}

bool Session::Input::Ended() const {
    std::lock_guard lock(mutex_);
    return ended_ && lines_.empty();
}

std::optional<Session::Input::Line> Session::NextLine() {
    auto line = input_->Next();
    if (line) ++line_number_;
    return line;
}

// Takes the next line as the current command; false when the frame should end
// here (no line waiting, or the input is over).
bool Session::StartNext() {
    std::optional<Input::Line> line = NextLine();
    if (!line) {
        if (input_->Ended()) Finish(0);
        return false;
    }
    const std::string where = options_.script ? "line " + std::to_string(line_number_) + ": " : std::string();
    if (line->too_long) {
        Fail(where + "longer than " + std::to_string(Input::kLongestLine) + " characters: no command", 2);
        return true;
    }
    auto parsed = ParseCommand(line->text);
    if (!parsed) {
        Fail(where + parsed.error().message, 2);
        return true;
    }
    if (*parsed) {
        current_ = std::move(**parsed);
        begun_ = false;
        started_game_time_ = world_.clock().time();
    }
    return true;
}

void Session::Tick() {
    if (finished_) return;
    Look();
    PrintOpenedUrls();
    WatchForNoChange();
    // Commands that finish at once run back to back within the frame, up to
    // kLinesPerFrame lines; the rest wait for the next frames.
    for (int taken = 0; !finished_;) {
        if (!current_) {
            if (taken == kLinesPerFrame || !StartNext()) return;
            ++taken;
            if (!current_) continue;
        }
        if (Run(*current_) == Progress::Waiting) return;
        current_.reset();
    }
}

namespace {

// How opaque each item shows, by object: a fade in progress keeps the screen
// from counting as settled, or a fading-in screen would print as dimmed.
std::vector<std::pair<const engine::GameObject*, int>> Fades(const std::vector<ScreenItem>& items) {
    std::vector<std::pair<const engine::GameObject*, int>> fades;
    for (const ScreenItem& item : items) fades.emplace_back(item.object.get(), static_cast<int>(item.alpha * 100));
    std::sort(fades.begin(), fades.end());
    return fades;
}

}  // namespace

void Session::Look() {
    const double now = world_.clock().time();
    // The screen is read again only where something it shows may have changed.
    const bool read = reading_.Look();
    if (MarkedState marked = CurrentMarkedState(); read || marked != marked_) {
        marked_ = std::move(marked);
        items_ = reading_.items();
        ScreenView view = MakeView(items_, MarksOf);
        auto fades = Fades(items_);
        if (view.steady != view_.steady || fades != fades_) changed_at_ = now;
        view_ = std::move(view);
        fades_ = std::move(fades);
    }
    if (Settled()) {
        unprinted_since_.reset();
        arriving_since_.reset();
        return;
    }
    if (!unprinted_since_) unprinted_since_ = now;
    if (Leaving()) {
        if (now - *unprinted_since_ < kLongestLeaving) return;
    } else if (!arriving_since_) {
        arriving_since_ = now;
    }
    // A screen that keeps changing is printed all the same, counted from when
    // the next screen began to come in: its coming in is one change.
    const double unsettled = now - arriving_since_.value_or(*unprinted_since_);
    if (now - changed_at_ >= kSettleSeconds || unsettled >= kLongestUnsettled) Print();
}

// A screen with nothing on it, or one that has only lost items since the last
// print under the same cover (a menu folding away before the next screen
// comes in), is a screen in passing: a person waits for what comes next.
bool Session::Leaving() const {
    if (items_.empty()) return true;
    if (items_.size() >= printed_items_.size() || TopLayer(items_) != TopLayer(printed_items_)) return false;
    return std::all_of(items_.begin(), items_.end(), [this](const ScreenItem& item) {
        return std::any_of(printed_items_.begin(), printed_items_.end(), [&item](const ScreenItem& shown) {
            return shown.object == item.object && (item.clock || shown.text == item.text);
        });
    });
}

void Session::Print() {
    out_ << "--- screen ---\n" << view_.text << std::flush;
    printed_ = view_;
    printed_items_ = items_;
    unprinted_since_.reset();
    arriving_since_.reset();
}

// Down now, up once the seconds of game time have passed; the game reads the
// held key on every frame in between.
Session::Progress Session::HoldKey(const Command& command) {
    engine::Input& input = engine::Input::Current();
    if (!begun_) {
        input.InjectKeyDown(command.text);
        begun_ = true;
        return Progress::Waiting;
    }
    if (world_.clock().time() - started_game_time_ < command.seconds) return Progress::Waiting;
    input.InjectKeyUp(command.text);
    return Progress::Done;
}

Session::Progress Session::Run(const Command& command) {
    switch (command.kind) {
    case Command::Kind::Screen:
        Print();
        return Progress::Done;
    case Command::Kind::Help:
        out_ << kCommandHelp << std::flush;
        return Progress::Done;
    case Command::Kind::Quit:
        Finish(0);
        return Progress::Done;
    case Command::Kind::Wait:
        return world_.clock().time() - started_game_time_ >= command.seconds ? Progress::Done : Progress::Waiting;
    case Command::Kind::Key:
        return HoldKey(command);
    case Command::Kind::Resize:
        // The canvases follow in the next layout pass; the settled screen is printed as usual.
        engine::UiSystem::Of(world_).SetResolution(command.size.width, command.size.height);
        out_ << "(the screen is now " << command.size.width << "x" << command.size.height << ")\n" << std::flush;
        return Progress::Done;
    case Command::Kind::TapIndex:
    case Command::Kind::TapLabel:
        return Tap(command);
    case Command::Kind::Scroll:
        return Scroll(command);
    case Command::Kind::Type:
        return Type(command.text);
    case Command::Kind::Erase:
        return Erase(command.index);
    case Command::Kind::Expect:
        return Expect(command.text);
    }
    return Progress::Done;
}

const ViewButton* Session::FindPrinted(const Command& command) {
    const auto& buttons = printed_.buttons;
    if (command.kind == Command::Kind::TapIndex) {
        if (command.index <= static_cast<int>(buttons.size())) return &buttons[command.index - 1];
        Fail("no button " + std::to_string(command.index) + " on the screen", 1);
        return nullptr;
    }
    // The exact label wins; only when none has it does a label containing the
    // text count. Titles that take taps are found by label too, after the numbered buttons.
    std::vector<const ViewButton*> found;
    const auto find = [&](bool exact) {
        for (const std::vector<ViewButton>* list : {&buttons, &std::as_const(printed_.titles)}) {
            for (const ViewButton& button : *list) {
                if (exact ? button.label == command.text : button.label.find(command.text) != std::string::npos) {
                    found.push_back(&button);
                }
            }
        }
    };
    find(true);
    if (found.empty()) find(false);
    if (command.index <= static_cast<int>(found.size())) return found[command.index - 1];
    Fail(found.empty() ? "no button " + Quoted(command.text) + " on the screen"
                       : "only " + std::to_string(found.size()) + " buttons " + Quoted(command.text) + " on the screen",
         1);
    return nullptr;
}

const ScreenItem* Session::OnScreen(const ViewButton& button) const {
    for (const ScreenItem& item : items_) {
        if (item.object == button.object) return &item;
    }
    return nullptr;
}

bool Session::Refused(const ScreenItem& item, const std::string& name) {
    if (item.layer < TopLayer(items_)) {
        Fail(Quoted(name) + " is under the popup: answer the popup first", 1);
        return true;
    }
    if (const engine::GameObject* above = engine::ScreenText::TapTakenBy(item)) {
        Fail("a tap on " + Quoted(name) + " would land on " + Quoted(above->name()) + " above it", 1);
        return true;
    }
    return false;
}

bool Session::UnderPassingCover(const ScreenItem& item) const {
    const int top = TopLayer(items_);
    if (item.layer >= top) return false;
    return std::none_of(items_.begin(), items_.end(),
                        [top](const ScreenItem& other) { return other.layer == top && other.tappable(); });
}

Session::Progress Session::Tap(const Command& command) {
    engine::Input& input = engine::UiSystem::Of(world_).input();
    if (begun_) {
        // A tap is a press and a release, a frame each; it is done once both have landed.
        if (input.HasPendingEvents()) return Progress::Waiting;
        watch_ = Watch{printed_.steady, world_.clock().time() + kNoChangeSeconds, world_.openedUrls().size(),
                       tapped_dimmed_};
        return Progress::Done;
    }
    if (!Settled()) return Progress::Waiting;  // the numbers are those of the print to come
    const ViewButton* target = FindPrinted(command);
    if (!target) return Progress::Done;
    const ScreenItem* item = OnScreen(*target);
    if (!item) {
        Fail(Quoted(target->label) + " is no longer on the screen", 1);
        return Progress::Done;
    }
    // A cover with nothing to answer, as the loading screen, goes by itself.
    if (UnderPassingCover(*item) && InTime()) return Progress::Waiting;
    if (!item->interactable) {
        // A disabled button may come to life (a menu still opening): wait for it as a person would.
        if (InTime()) return Progress::Waiting;
        Fail(Quoted(target->label) + " stayed disabled", 1);
        return Progress::Done;
    }
    if (Refused(*item, target->label)) return Progress::Done;
    tapped_dimmed_ = item->alpha < kDimmedBelow ? target->label : std::string();
    input.InjectPointerDown(item->center());
    input.InjectPointerUp(item->center());
    begun_ = true;
    return Progress::Waiting;
}

Session::Progress Session::Scroll(const Command& command) {
    engine::Input& input = engine::UiSystem::Of(world_).input();
    if (begun_) {
        if (input.HasPendingEvents()) return Progress::Waiting;
        if (ScrollRegion* region = scrolled_.get(); region && region->ScrollOffset() == offset_before_) {
            out_ << "(the list is already at its " << (command.down ? "end" : "top") << ")\n" << std::flush;
        }
        return Progress::Done;
    }
    if (!Settled()) return Progress::Waiting;
    auto gesture = PlanScroll(command.down, command.index);
    if (!gesture) {
        Fail(gesture.error().message, 1);
        return Progress::Done;
    }
    scrolled_ = gesture->region;
    offset_before_ = scrolled_->ScrollOffset();
    for (const FingerStep& step : gesture->steps) {
        switch (step.kind) {
        case FingerStep::Kind::Down: input.InjectPointerDown(step.position); break;
        case FingerStep::Kind::Move: input.InjectPointerMove(step.position); break;
        case FingerStep::Kind::Up: input.InjectPointerUp(step.position); break;
        }
    }
    begun_ = true;
    return Progress::Waiting;
}

// The focused field, else the first on the top layer; nullptr (with the
// failure said) when there is none a finger could reach.
engine::InputField* Session::FieldToEdit() {
    engine::InputField* field = engine::UiSystem::Of(world_).focused();
    const ScreenItem* shown = nullptr;
    for (const ScreenItem& item : items_) {
        engine::GameObject* object = item.object.get();
        if (item.kind != ScreenItem::Kind::InputField || !object) continue;
        if (field ? object == &field->gameObject() : item.layer == TopLayer(items_)) {
            shown = &item;
            break;
        }
    }
    if (!shown) {
        Fail("no input field on the screen", 1);
        return nullptr;
    }
    if (Refused(*shown, shown->text)) return nullptr;
    return shown->object->GetComponent<engine::InputField>();
}

// Typing a whole text and then leaving the field, as a soft keyboard's "done" does.
Session::Progress Session::Type(const std::string& text) {
    if (!Settled()) return Progress::Waiting;
    if (const engine::Ref<engine::InputField> field(FieldToEdit()); field) {
        field->Type(text);
        // The field's listeners may have closed its screen.
        if (field.alive()) field->DeactivateInputField();
    }
    return Progress::Done;
}

// Backspace, one press a character (0: the whole text), then "done".
Session::Progress Session::Erase(int characters) {
    if (!Settled()) return Progress::Waiting;
    if (const engine::Ref<engine::InputField> field(FieldToEdit()); field) {
        // A press takes at least a byte: the text's size is enough presses for all of it.
        field->Backspace(characters == 0 ? field->text().size() : static_cast<size_t>(characters));
        if (field.alive()) field->DeactivateInputField();
    }
    return Progress::Done;
}

Session::Progress Session::Expect(const std::string& text) {
    if (!options_.script) {
        Fail("expect is for scripts (--script FILE)", 0);
        return Progress::Done;
    }
    // Once the text has shown, the screen that showed it is printed before the script goes on.
    if (begun_ || view_.text.find(text) != std::string::npos) {
        begun_ = true;
        return Settled() ? Progress::Done : Progress::Waiting;
    }
    if (InTime()) return Progress::Waiting;
    Print();
    Fail("expected " + Quoted(text) + " on the screen", 1);
    return Progress::Done;
}

bool Session::InTime() const { return world_.clock().time() - started_game_time_ < options_.expect_timeout; }

void Session::WatchForNoChange() {
    if (!watch_) return;
    if (view_.steady != watch_->before || world_.openedUrls().size() != watch_->urls) {
        watch_.reset();
    } else if (world_.clock().time() >= watch_->until) {
        // A dimmed button is how the game shows one that is not ready for taps yet.
        out_ << "(nothing changed on the screen"
             << (watch_->dimmed.empty() ? "" : ": " + Quoted(watch_->dimmed) + " shows dimmed, not ready for taps yet")
             << ")\n"
             << std::flush;
        watch_.reset();
    }
}

void Session::PrintOpenedUrls() {
    const auto& urls = world_.openedUrls();
    for (; printed_urls_ < urls.size(); ++printed_urls_) out_ << "(opens " << urls[printed_urls_] << ")\n" << std::flush;
}

void Session::Fail(const std::string& message, int code) {
    err_ << "zorbel: " << message << std::endl;
    // A script stops at its first failure; at the keyboard the person tries again.
    if (options_.script && code != 0) Finish(code);
}

void Session::Finish(int code) {
    finished_ = true;
    input_->Close();
    exit_code_ = code;
    world_.Quit();
}

}  // namespace zorbel::terminal
