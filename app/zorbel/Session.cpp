#include "app/zorbel/Session.h"

#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/UiSystem.h"

#include <ostream>

namespace zorbel::terminal {

using engine::ScreenItem;

Session::Session(engine::World& world, Options options, std::ostream& out, std::ostream& err)
    : world_(world), options_(options), out_(out), err_(err) {}

void Session::AddLine(std::string line) {
    std::lock_guard lock(lines_mutex_);
    lines_.push_back(std::move(line));
}

void Session::EndOfInput() {
    std::lock_guard lock(lines_mutex_);
    input_ended_ = true;
}

std::optional<std::string> Session::NextLine() {
    std::lock_guard lock(lines_mutex_);
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    ++line_number_;
    return line;
}

void Session::Tick() {
    if (finished_) return;
    PrintScreenIfChanged();
    PrintOpenedUrls();
    // Commands that finish at once run back to back within the frame.
    while (!finished_) {
        const bool first_turn = !current_;
        if (!current_) {
            std::optional<std::string> line = NextLine();
            if (!line) {
                std::lock_guard lock(lines_mutex_);
                if (input_ended_ && lines_.empty()) Finish(0);
                return;
            }
            auto parsed = ParseCommand(*line);
            if (!parsed) {
                Fail((options_.script ? "line " + std::to_string(line_number_) + ": " : std::string()) +
                         parsed.error().message,
                     2);
                continue;
            }
            if (!*parsed) continue;
            current_ = std::move(**parsed);
            started_game_time_ = world_.clock().time();
            started_real_time_ = std::chrono::steady_clock::now();
        }
        if (Run(*current_, first_turn) == Progress::Waiting) return;
        current_.reset();
        PrintScreenIfChanged();
    }
}

Session::Progress Session::Run(const Command& command, bool first_turn) {
    switch (command.kind) {
    case Command::Kind::Screen:
        out_ << engine::ScreenText::Format(engine::ScreenText::Read()) << std::flush;
        return Progress::Done;
    case Command::Kind::Quit:
        Finish(0);
        return Progress::Done;
    case Command::Kind::Wait:
        return world_.clock().time() - started_game_time_ >= command.seconds ? Progress::Done : Progress::Waiting;
    case Command::Kind::TapIndex:
    case Command::Kind::TapLabel:
        // A tap is a press and a release, a frame each; it is done once both have landed.
        if (first_turn) return Tap(command);
        return engine::UiSystem::Of(world_).input().HasPendingEvents() ? Progress::Waiting : Progress::Done;
    case Command::Kind::Type:
        return Type(command.text);
    case Command::Kind::Expect: {
        if (!options_.script) {
            Fail("expect is for scripts (--script FILE)", 0);
            return Progress::Done;
        }
        if (engine::ScreenText::Format(engine::ScreenText::Read()).find(command.text) != std::string::npos) {
            return Progress::Done;
        }
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started_real_time_;
        if (waited.count() < options_.expect_timeout) return Progress::Waiting;
        out_ << engine::ScreenText::Format(engine::ScreenText::Read()) << std::flush;
        Fail("expected \"" + command.text + "\" on the screen", 1);
        return Progress::Done;
    }
    }
    return Progress::Done;
}

Session::Progress Session::Tap(const Command& command) {
    const std::vector<ScreenItem> items = engine::ScreenText::Read();
    const auto tappable = engine::ScreenText::Tappable(items);
    const ScreenItem* target = nullptr;
    if (command.kind == Command::Kind::TapIndex) {
        if (command.index <= static_cast<int>(tappable.size())) target = tappable[command.index - 1];
    } else {
        for (const ScreenItem* item : tappable) {
            if (item->text == command.text) {
                target = item;
                break;
            }
        }
        for (const ScreenItem* item : tappable) {
            if (!target && item->text.find(command.text) != std::string::npos) target = item;
        }
    }
    if (!target) {
        Fail(command.kind == Command::Kind::TapIndex ? "no button " + std::to_string(command.index) + " on the screen"
                                                     : "no button \"" + command.text + "\" on the screen",
             1);
        return Progress::Done;
    }
    engine::Input& input = engine::UiSystem::Of(world_).input();
    input.InjectPointerDown(target->center());
    input.InjectPointerUp(target->center());
    return Progress::Waiting;
}

Session::Progress Session::Type(const std::string& text) {
    engine::UiSystem& ui = engine::UiSystem::Of(world_);
    engine::InputField* field = ui.focused();
    if (!field) {
        for (const ScreenItem& item : engine::ScreenText::Read()) {
            engine::GameObject* object = item.object.get();
            if (item.kind == ScreenItem::Kind::InputField && object) {
                field = object->GetComponent<engine::InputField>();
                break;
            }
        }
    }
    if (!field) {
        Fail("no input field on the screen", 1);
        return Progress::Done;
    }
    // Typing a whole text and then leaving the field, as a soft keyboard's "done" does.
    field->Type(text);
    field->DeactivateInputField();
    return Progress::Done;
}

void Session::PrintScreenIfChanged() {
    const std::string screen = engine::ScreenText::Format(engine::ScreenText::Read());
    if (screen == printed_) return;
    printed_ = screen;
    out_ << "--- screen ---\n" << screen << std::flush;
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
    exit_code_ = code;
    world_.Quit();
}

}  // namespace zorbel::terminal
