#pragma once
// A terminal session on a World of the simulated clock, with screens built
// from scene JSON: what the session prints and reports, frame by frame.
#include "app/zorbel/Session.h"
#include "tests/engine/UiFixture.h"

#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <sstream>
#include <string>

namespace zorbel::terminal::testing {

// An object of the canvas at (x, y) from the centre, of the given size.
inline std::string Rect(float x, float y, float width, float height) {
    return R"("rect": {"anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [)" + std::to_string(width) + ", " + std::to_string(height) + "]}";
}

inline std::string TextObject(const std::string& name, float x, float y, const std::string& text) {
    return R"({"name": ")" + name + R"(", )" + Rect(x, y, 400, 100) +
           R"(, "components": [{"type": "Text", "fontSize": 40, "text": )" + nlohmann::json(text).dump() + "}]}";
}

// A button with a picture and a label; `components` adds to its own.
inline std::string ButtonObject(const std::string& name, float x, float y, const std::string& label,
                                const std::string& components = "", const std::string& children = "") {
    return R"({"name": ")" + name + R"(", )" + Rect(x, y, 300, 100) +
           R"(, "components": [{"type": "Image"}, {"type": "Button"})" + components + R"(],
               "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                             "components": [{"type": "Text", "fontSize": 40, "text": )" +
           nlohmann::json(label).dump() + "}]}" + children + "]}";
}

// A popup: a backdrop over the whole screen, then a box with a header and an OKAY button.
inline std::string PopupObject(const std::string& header) {
    return R"({"name": "Popup", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               "children": [{"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                             "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
                            )" +
           TextObject("Header", 0, 300, header) + "," + ButtonObject("OKAY", 0, 0, "OKAY") + "]}";
}

inline std::string Canvas(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}]}";
}

class TerminalTest : public engine::testing::UiFixture {
protected:
    std::ostringstream out, err;

    ~TerminalTest() override {
        if (hook_) world_.RemoveFrameHook(hook_);
    }

    // A session at the keyboard (or running a script), ticking after each frame's layout.
    Session& Start(bool script = false) {
        session_ = std::make_unique<Session>(world_, Session::Options{script, 5}, out, err);
        hook_ = world_.AddFrameHook(engine::FramePhase::EndOfFrame, [this] { session_->Tick(); });
        return *session_;
    }

    // Lines typed, then game time for them to run.
    void Type(const std::string& lines, double seconds = 1) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) session_->AddLine(line);
        world_.StepSeconds(seconds);
    }

    int Prints() const {
        int prints = 0;
        const std::string text = out.str();
        for (size_t at = text.find("--- screen ---"); at != std::string::npos; at = text.find("--- screen ---", at + 1)) {
            ++prints;
        }
        return prints;
    }

    std::string LastPrint() const {
        const std::string text = out.str();
        const size_t at = text.rfind("--- screen ---\n");
        return at == std::string::npos ? std::string() : text.substr(at + 15);
    }

    // Counts the presses of a button.
    int& CountPresses(const std::string& path) {
        int& presses = presses_.emplace_back(0);
        Find(path).GetComponent<engine::Button>()->onClick.AddListener([&presses] { ++presses; });
        return presses;
    }

private:
    std::unique_ptr<Session> session_;
    engine::World::HookId hook_ = 0;
    std::deque<int> presses_;
};

}  // namespace zorbel::terminal::testing
