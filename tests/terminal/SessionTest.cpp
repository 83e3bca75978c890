// The terminal session against screens of its own: when it prints, which
// button a number or label takes, what it refuses and what it marks.
#include "tests/terminal/TerminalFixture.h"

#include "engine/animation/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/ScrollRegion.h"

#include <gmock/gmock.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zorbel::terminal::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Bobs its object up and down by `amplitude` every frame for `frames` frames,
// as a wobbling grid cell does, then rests where it started.
class Bobber : public engine::Component {
    ENGINE_COMPONENT(Bobber, engine::Component)
public:
    float amplitude = 0;
    int32_t frames = 0;
    static void Reflect(engine::TypeBuilder<Bobber>& type) {
        type.Field("amplitude", &Bobber::amplitude).Field("frames", &Bobber::frames);
    }

protected:
    void Update() override {
        engine::RectTransform& rect = *gameObject().rectTransform();
        if (!started_) home_ = rect.anchoredPosition();
        started_ = true;
        const float sign = frames % 2 == 0 ? 1.0f : -1.0f;
        rect.SetAnchoredPosition(home_ + glm::vec2(0, frames > 0 ? sign * amplitude : 0));
        if (frames > 0) --frames;
    }

private:
    bool started_ = false;
    glm::vec2 home_{0};
};
ENGINE_REGISTER_COMPONENT(Bobber);

TEST_F(TerminalTest, AnAnimatingScreenPrintsOnceSettledAndKeepsItsNumbers) {
    // Two cells of a row bob out of step, a few pixels each way, for a second:
    // by their tops alone they would trade places every frame.
    Build(Canvas(ButtonObject("Unicorn", -200, 0, "UNICORN", R"(, {"type": "Bobber", "amplitude": 3, "frames": 60})") +
                 "," + ButtonObject("Snake", 200, 0, "SNAKE", R"(, {"type": "Bobber", "amplitude": -3, "frames": 60})") +
                 "," + TextObject("Status", 0, 500, "Loading")));
    int& unicorn = CountPresses("Canvas/Unicorn");
    Start();
    world_.StepSeconds(0.1);
    Find("Canvas/Status").GetComponent<engine::Text>()->SetText("PICK A DAD");
    world_.StepSeconds(2);
    EXPECT_EQ(Prints(), 1) << out.str();
    EXPECT_EQ(LastPrint(), "PICK A DAD\n[1] UNICORN\n[2] SNAKE\n");

    // A screen that never rests (a counter ticking every frame) is printed all
    // the same, and tap 1 still takes the printed [1] while the cells bob.
    Find("Canvas/Unicorn").GetComponent<Bobber>()->frames = 100000;
    Find("Canvas/Snake").GetComponent<Bobber>()->frames = 100000;
    engine::Text& status = *Find("Canvas/Status").GetComponent<engine::Text>();
    const auto ticker = world_.AddFrameHook(engine::FramePhase::Update,
                                            [&] { status.SetText(std::to_string(engine::Time::frameCount())); });
    Type("tap 1", 2 * Session::kLongestUnsettled + 0.5);
    world_.RemoveFrameHook(ticker);
    EXPECT_GE(Prints(), 2) << out.str();
    EXPECT_THAT(LastPrint(), HasSubstr("[1] UNICORN\n[2] SNAKE\n"));
    EXPECT_EQ(unicorn, 1);
}

TEST_F(TerminalTest, AFadeInIsPrintedOnceItHasEnded) {
    // Slower than the settling time: a print on the way would mark the button dimmed.
    Build(Canvas(ButtonObject("Create", 0, 0, "CREATE", R"(, {"type": "CanvasGroup", "alpha": 0})")));
    engine::CanvasGroup& group = *Find("Canvas/Create").GetComponent<engine::CanvasGroup>();
    const auto fade = world_.AddFrameHook(engine::FramePhase::Update,
                                          [&] { group.alpha = std::min(1.0f, group.alpha + 1.0f / 60); });
    Start();
    world_.StepSeconds(2);
    world_.RemoveFrameHook(fade);
    EXPECT_EQ(out.str(), "--- screen ---\n[1] CREATE\n");
}

// The screen is read again only after a counted change: every way a screen
// changes must reach the print, clips and code writing fields alike.
TEST_F(TerminalTest, EveryWayAScreenChangesReachesThePrint) {
    const std::string canvas = R"({"objects": [{"name": "Canvas", "rect": {},
        "components": [{"type": "Canvas"}, {"type": "Animation"}], "children": [)" +
                               TextObject("Top", 0, 300, "ALPHA") + "," + TextObject("Low", 0, -300, "BETA") +
                               R"(, {"name": "Group", "rect": {}, "components": [{"type": "CanvasGroup"}], "children": [)" +
                               TextObject("Faded", 0, -600, "FADING") + R"(]},
        {"name": "Hidden", "active": false, "rect": {}, "children": [)" +
                               TextObject("Shown", 0, 600, "APPEARS") + "]}]}]}";
    const auto clip = [](const std::string& path, const std::string& type, const std::string& property, float from,
                         float to) {
        return R"({"name": "Change", "length": 0.1, "curves": [{"path": ")" + path + R"(", "type": ")" + type +
               R"(", "property": ")" + property + R"(", "keys": [[0, )" + std::to_string(from) + R"(, 0, 0], [0.1, )" +
               std::to_string(to) + ", 0, 0]]}]}";
    };
    struct Case {
        const char* name;
        std::string clip;                         // played on the canvas, or
        std::function<void()> code;  // run as a routine would
        const char* shows;
    };
    const Case cases[] = {
        {"a clip fading a group", clip("Group", "CanvasGroup", "alpha", 1, 0), {}, "ALPHA\nBETA\n"},
        {"a clip moving a rect", clip("Low", "RectTransform", "anchoredPosition.y", -300, 500), {},
         "BETA\nALPHA\nFADING\n"},
        {"a clip fading a text's colour", clip("Top", "Text", "color.a", 1, 0), {}, "BETA\nFADING\n"},
        {"a clip showing an object", clip("Hidden", "GameObject", "active", 0, 1), {}, "APPEARS\nALPHA\nBETA\nFADING\n"},
        {"code fading a group", "",
         [this] { Find("Canvas/Group").GetComponent<engine::CanvasGroup>()->alpha = 0; },
         "ALPHA\nBETA\n"},
        {"code fading a text's colour", "",
         [this] { Find("Canvas/Top").GetComponent<engine::Text>()->color = engine::Color::clear(); },
         "BETA\nFADING\n"},
        {"code changing a text", "",
         [this] { Find("Canvas/Low").GetComponent<engine::Text>()->SetText("GAMMA"); },
         "ALPHA\nGAMMA\nFADING\n"},
        {"code turning a text off", "",
         [this] { Find("Canvas/Low").GetComponent<engine::Text>()->SetEnabled(false); },
         "ALPHA\nFADING\n"},
        {"code moving a text's parent", "",
         [this] {
             Find("Canvas/Group").rectTransform()->SetLocalScale({1, -1, 1});
         },
         "FADING\nALPHA\nBETA\n"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (world_.scenes().activeScene().rootObjects().size() > 0) engine::Destroy(Find("Canvas"));
        Build(canvas);
        world_.StepSeconds(1);
        ASSERT_EQ(LastPrint(), "ALPHA\nBETA\nFADING\n");
        if (c.code) c.code();
        else {
            engine::Animation& animation = *Find("Canvas").GetComponent<engine::Animation>();
            auto made = engine::AnimationClip::FromJson(c.clip, "clip");
            ASSERT_TRUE(made) << made.error().message;
            animation.AddClip(std::make_shared<const engine::AnimationClip>(*made));
            ASSERT_TRUE(animation.Play("Change"));
        }
        // A screen that only lost items prints once it has stayed so.
        world_.StepSeconds(Session::kLongestLeaving + 1);
        EXPECT_EQ(LastPrint(), c.shows);
    }
}

TEST_F(TerminalTest, AWorldCanvasIsReadAgainWhenItsCameraOrWhatStandsOnItTurns) {
    // Neither move is counted: the camera's is a 3D one, and the spinner's is
    // marked as needing no count, as the stage's figures are.
    Build(R"({"objects": [{"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": "Board", "rect": {"sizeDelta": [600, 600], "scale": [0.01, 0.01, 0.01]},
         "components": [{"type": "Canvas", "renderMode": 2}], "children": [
          {"name": "Spinner", "rect": {"sizeDelta": [600, 600]}, "children": [)" +
          TextObject("Upper", 0, 150, "UPPER") + "," + TextObject("Lower", 0, -150, "LOWER") + "]}]}]}");
    Find("Board/Spinner").transform().SetDecorative(true);
    Start();
    world_.StepSeconds(1);
    ASSERT_EQ(LastPrint(), "UPPER\nLOWER\n");
    Find("Main Camera").transform().SetLocalEulerAngles({0, 0, 180});
    world_.StepSeconds(1);
    EXPECT_EQ(LastPrint(), "LOWER\nUPPER\n");
    Find("Board/Spinner").transform().SetLocalEulerAngles({0, 0, 180});
    world_.StepSeconds(1);
    EXPECT_EQ(LastPrint(), "UPPER\nLOWER\n");
}

TEST_F(TerminalTest, ATapUnderACoverWithNothingToAnswerWaitsForItToGo) {
    // A dimming loading screen over a popup that has already come up under it.
    Build(Canvas(ButtonObject("Create", 0, -600, "CREATE") + "," +
                 R"({"name": "Cover", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     "components": [{"type": "Image", "color": [0, 0, 0, 0.6]}],
                     "children": [)" + TextObject("Loading", 0, 0, "Loading Menu") + "]}"));
    int& create = CountPresses("Canvas/Create");
    Start();
    world_.StepSeconds(1);
    // Nearly opaque, it hides what lies under it.
    Find("Canvas/Cover").GetComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.9f);
    world_.StepSeconds(Session::kLongestLeaving + 1);
    EXPECT_EQ(LastPrint(), "Loading Menu\n");
    Find("Canvas/Cover").GetComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    world_.StepSeconds(1);
    Type("tap \"CREATE\"");
    EXPECT_EQ(create, 0);
    EXPECT_THAT(err.str(), Not(HasSubstr("under the popup")));

    Find("Canvas/Cover").SetActive(false);
    world_.StepSeconds(1);
    EXPECT_EQ(create, 1);
    EXPECT_EQ(err.str(), "");
}

TEST_F(TerminalTest, APopupPrintsAsABlockAndTapsUnderItAreRefused) {
    Build(Canvas(ButtonObject("Create", 0, -600, "CREATE") + "," + PopupObject("LOCKED")));
    int& create = CountPresses("Canvas/Create");
    Find("Canvas/Popup/OKAY").GetComponent<engine::Button>()->onClick.AddListener(
        [this] { Find("Canvas/Popup").SetActive(false); });
    Start();
    world_.StepSeconds(1);
    EXPECT_EQ(LastPrint(), "/-- popup ----------------\n| LOCKED\n| [1] OKAY\n\\-------------------------\n[2] CREATE\n");

    Type("tap 2\ntap \"CREATE\"");
    EXPECT_EQ(create, 0);
    EXPECT_THAT(err.str(), HasSubstr("\"CREATE\" is under the popup: answer the popup first"));

    Type("tap \"OKAY\"\ntap 1");
    EXPECT_EQ(LastPrint(), "[1] CREATE\n");
    EXPECT_EQ(create, 1);
}

TEST_F(TerminalTest, AButtonComingToLifeUnderAPopupPrintsNothingNew) {
    // The menu's buttons take taps a moment after they show, here while a
    // notice covers them: the screen reads the same before and after.
    Build(Canvas(ButtonObject("Create", 0, -600, "CREATE") + "," + PopupObject("REFRESH TOKENS")));
    engine::Button& button = *Find("Canvas/Create").GetComponent<engine::Button>();
    button.interactable = false;
    Start();
    world_.StepSeconds(1);
    button.interactable = true;
    world_.StepSeconds(1);
    EXPECT_EQ(Prints(), 1) << out.str();
    EXPECT_EQ(LastPrint(), "/-- popup ----------------\n| REFRESH TOKENS\n| [1] OKAY\n\\-------------------------\n[2] CREATE\n");
}

TEST_F(TerminalTest, APopupReadsTitleFirstAndClosingButtonsLast) {
    // The header is a button only for a hidden count; OKAY sits above the
    // options, and one option shows by colour alone that it is chosen.
    Build(Canvas(ButtonObject("Create", 0, -600, "CREATE") + "," +
                 R"({"name": "Popup", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               "children": [{"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                             "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
                            )" +
                 ButtonObject("OKAY", 200, 500, "OKAY", R"(, {"type": "ScreenReading", "role": 2})") + "," +
                 ButtonObject("Header", -200, 500, "SORT BY...", R"(, {"type": "ScreenReading", "role": 1})") + "," +
                 ButtonObject("Stars", 0, 300, "HIGHEST STARS", R"(, {"type": "ScreenReading", "mark": "chosen"})") + "," +
                 ButtonObject("Level", 0, 100, "LOWEST LEVEL") + "]}"));
    int& header = CountPresses("Canvas/Popup/Header");
    Start();
    world_.StepSeconds(1);
    EXPECT_EQ(LastPrint(), "/-- popup ----------------\n| SORT BY...\n| [1] HIGHEST STARS (chosen)\n| [2] LOWEST LEVEL\n"
                           "| [3] OKAY\n\\-------------------------\n[4] CREATE\n");
    Type("tap \"SORT BY...\"");
    EXPECT_EQ(header, 1);

    // With nothing readable under it, a popup with a title is still framed as one.
    Find("Canvas/Create").SetActive(false);
    world_.StepSeconds(Session::kLongestLeaving + 1);
    EXPECT_EQ(LastPrint(), "/-- popup ----------------\n| SORT BY...\n| [1] HIGHEST STARS (chosen)\n| [2] LOWEST LEVEL\n"
                           "| [3] OKAY\n\\-------------------------\n");
}

TEST_F(TerminalTest, LinesWithAnOrderKeepItWhileTheirRowsMove) {
    // Opponents above, allies below, a banner between; the rows trade places as the stage sorts by depth.
    const auto card = [](const std::string& name, float x, float y, int order) {
        return ButtonObject(name, x, y, name, R"(, {"type": "ScreenReading", "order": )" + std::to_string(order) + "}");
    };
    Build(Canvas(card("Shagon", -200, 500, 11) + "," + card("Behant", 200, 500, 12) + "," +
                 TextObject("Banner", 0, 0, "YOUR TURN") + "," + card("Rabger", -200, -500, 1) + "," +
                 card("Robguin", 200, -500, 2)));
    int& shagon = CountPresses("Canvas/Shagon");
    Start();
    world_.StepSeconds(1);
    const std::string print = "[1] Rabger\n[2] Robguin\n[3] Shagon\n[4] Behant\nYOUR TURN\n";
    EXPECT_EQ(LastPrint(), print);
    Find("Canvas/Shagon").rectTransform()->SetAnchoredPosition({-200, -700});
    Find("Canvas/Robguin").rectTransform()->SetAnchoredPosition({200, 700});
    Type("tap 3");
    EXPECT_EQ(LastPrint(), print);
    EXPECT_EQ(shagon, 1);
}

TEST_F(TerminalTest, ATapOnADimmedButtonThatChangesNothingSaysWhy) {
    Build(Canvas(ButtonObject("Okay", 0, 0, "OKAY", R"(, {"type": "CanvasGroup", "alpha": 0.5})")));
    Start();
    Type("tap \"OKAY\"", Session::kNoChangeSeconds + 1);
    EXPECT_THAT(out.str(), HasSubstr("(nothing changed on the screen: \"OKAY\" shows dimmed, not ready for taps yet)"));
}

TEST_F(TerminalTest, ATapThatWouldLandOnSomethingElseIsRefused) {
    Build(Canvas(ButtonObject("Save", 0, 0, "SAVE") + R"(, {"name": "Sticker", )" + Rect(0, 0, 50, 50) +
                 R"(, "components": [{"type": "Image"}]})"));
    int& save = CountPresses("Canvas/Save");
    Start();
    Type("tap \"SAVE\"");
    EXPECT_EQ(save, 0);
    EXPECT_THAT(err.str(), HasSubstr("a tap on \"SAVE\" would land on \"Sticker\" above it"));
}

TEST_F(TerminalTest, ALabelTapPrefersTheExactLabelAndCountsRepeats) {
    Build(Canvas(ButtonObject("Cat 1", 0, 600, "CAT") + "," + ButtonObject("Caterpillar", 0, 300, "CATERPILLAR") + "," +
                 ButtonObject("Cat 2", 0, 0, "CAT")));
    int& first = CountPresses("Canvas/Cat 1");
    int& second = CountPresses("Canvas/Cat 2");
    int& caterpillar = CountPresses("Canvas/Caterpillar");
    Start();
    Type("tap \"CAT\"\ntap \"CAT\" 2\ntap \"ERPIL\"\ntap \"CAT\" 3\ntap \"DOG\"");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(caterpillar, 1);
    EXPECT_THAT(err.str(), HasSubstr("only 2 buttons \"CAT\" on the screen"));
    EXPECT_THAT(err.str(), HasSubstr("no button \"DOG\" on the screen"));
}

TEST_F(TerminalTest, ButtonsAreMarkedAndEmptyCellsLeftOut) {
    Build(Canvas(ButtonObject("Off", 0, 600, "SAVED", "", R"(, {"name": "Faded", "rect": {},
                     "components": [{"type": "CanvasGroup", "alpha": 0.4}],
                     "children": [{"name": "Tag", "rect": {}, "components": [{"type": "Text", "text": "NEW"}]}]})") +
                 "," + ButtonObject("Next", 0, 300, "NEXT >", R"(, {"type": "CanvasGroup", "alpha": 0.5})") + "," +
                 R"({"name": "Empty Cell", )" + Rect(0, 0, 200, 200) + R"(, "components": [{"type": "Button"}],
                     "children": [{"name": "Picture", "active": false, "rect": {}, "components": [{"type": "Image"}]}]})"));
    Find("Canvas/Off").GetComponent<engine::Button>()->interactable = false;
    Start();
    world_.StepSeconds(1);
    // The most opaque of a button's texts tells whether it reads as dimmed.
    EXPECT_EQ(LastPrint(), "[1] SAVED NEW (disabled)\n[2] NEXT > (dimmed)\n");
}

TEST_F(TerminalTest, ATapThatChangesNothingIsReported) {
    Build(Canvas(ButtonObject("Arena", 0, 300, "ARENA") + "," + ButtonObject("Create", 0, 0, "CREATE") + "," +
                 TextObject("Status", 0, 600, "MAIN MENU")));
    Find("Canvas/Create").GetComponent<engine::Button>()->onClick.AddListener(
        [this] { Find("Canvas/Status").GetComponent<engine::Text>()->SetText("PICK A DAD"); });
    Start();
    Type("tap \"ARENA\"", Session::kNoChangeSeconds + 1);
    EXPECT_THAT(out.str(), HasSubstr("(nothing changed on the screen)"));
    out.str("");
    Type("tap \"CREATE\"", Session::kNoChangeSeconds + 1);
    EXPECT_THAT(out.str(), Not(HasSubstr("nothing changed")));
}

TEST_F(TerminalTest, AClockReadWithItsButtonOrLosingItsWordsReadsAsItIsNow) {
    // A clock that is a button's label is read with the button; a clock
    // alone that loses its words leaves the screen.
    Build(Canvas(TextObject("Countdown", 0, 600, "Back in 9") + "," + ButtonObject("Refresh", 0, 0, "Refresh in 9")));
    engine::Text& countdown = *Find("Canvas/Countdown").GetComponent<engine::Text>();
    engine::Text& refresh = *Find("Canvas/Refresh/Label").GetComponent<engine::Text>();
    countdown.clock = true;
    refresh.clock = true;
    int left = 9;
    const auto ticker = world_.AddFrameHook(engine::FramePhase::Update, [&] {
        left = 9 - static_cast<int>(engine::Time::frameCount() / 60);
        countdown.SetText(left > 5 ? "Back in " + std::to_string(left) : "");
        refresh.SetText("Refresh in " + std::to_string(left));
    });
    Start();
    world_.StepSeconds(1.5);
    Type("screen", 0.1);
    EXPECT_EQ(LastPrint(), "Back in " + std::to_string(left) + "\n[1] Refresh in " + std::to_string(left) + "\n");
    world_.StepSeconds(4);
    Type("screen", 0.1);
    EXPECT_EQ(LastPrint(), "[1] Refresh in " + std::to_string(left) + "\n");
    world_.RemoveFrameHook(ticker);
}

TEST_F(TerminalTest, AClockTextChangesNoPrintButANumberDoes) {
    Build(Canvas(TextObject("Countdown", 0, 600, "Different animals in 2:58:31") + "," +
                 TextObject("Stars", 0, 300, "3 STARS") + "," + ButtonObject("Arena", 0, 0, "ARENA")));
    engine::Text& countdown = *Find("Canvas/Countdown").GetComponent<engine::Text>();
    countdown.clock = true;
    const auto ticker = world_.AddFrameHook(engine::FramePhase::Update, [&] {
        countdown.SetText("Different animals in 2:58:" + std::to_string(engine::Time::frameCount() / 60));
    });
    Start();
    world_.StepSeconds(1);
    ASSERT_EQ(Prints(), 1) << out.str();

    // Ticking, the clock leaves the screen settled: no print, a tap goes at
    // once, and a tap that changes nothing else is reported.
    Type("tap \"ARENA\"", Session::kNoChangeSeconds + 1);
    EXPECT_EQ(Prints(), 1) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("(nothing changed on the screen)"));

    // `screen` shows the clock as it reads now.
    Type("screen", 0.1);
    EXPECT_EQ(Prints(), 2);
    EXPECT_THAT(LastPrint(), HasSubstr("Different animals in 2:58:" + std::to_string(engine::Time::frameCount() / 60)));

    // Any other text's change is printed, numbers too.
    Find("Canvas/Stars").GetComponent<engine::Text>()->SetText("4 STARS");
    world_.StepSeconds(1);
    world_.RemoveFrameHook(ticker);
    EXPECT_EQ(Prints(), 3);
    EXPECT_THAT(LastPrint(), HasSubstr("4 STARS"));
}

TEST_F(TerminalTest, AScreenOnItsWayOutIsNotPrinted) {
    Build(Canvas(TextObject("Title", 0, 600, "MAIN MENU") + "," + ButtonObject("Create", 0, 300, "CREATE") + "," +
                 ButtonObject("Videos", 0, 0, "VIDEOS") + "," + TextObject("Next", 0, 600, "PICK A DAD")));
    engine::GameObject& next = Find("Canvas/Next");
    next.SetActive(false);
    // CREATE folds the menu away at once, then the next screen comes 1 s later
    // (the videos button stays until then), after a moment with nothing on it.
    Find("Canvas/Create").GetComponent<engine::Button>()->onClick.AddListener([this] {
        Find("Canvas/Title").SetActive(false);
        Find("Canvas/Create").SetActive(false);
    });
    Start();
    world_.StepSeconds(1);
    Type("tap \"CREATE\"", 1);
    Find("Canvas/Videos").SetActive(false);
    world_.StepSeconds(0.5);
    next.SetActive(true);
    world_.StepSeconds(1);
    EXPECT_EQ(Prints(), 2) << out.str();
    EXPECT_EQ(LastPrint(), "PICK A DAD\n");

    // A hand-over with nothing on the screen for 1.75 s (the round-over's
    // way back to the menu) prints only what comes after it.
    next.SetActive(false);
    world_.StepSeconds(1.75);
    next.SetActive(true);
    world_.StepSeconds(1);
    EXPECT_EQ(Prints(), 2) << out.str();

    // A screen that stays as it was left is printed in the end.
    next.SetActive(false);
    world_.StepSeconds(Session::kLongestLeaving + 0.5);
    EXPECT_EQ(Prints(), 3) << out.str();
    EXPECT_EQ(LastPrint(), "");
}

TEST_F(TerminalTest, AScreenFadingInAfterOneOnItsWayOutIsPrintedOnceItHasEnded) {
    // BACK folds the journal away, and after a while the menu fades in: its
    // button must not print half faded on the way.
    Build(Canvas(TextObject("Title", 0, 600, "JOURNAL") + "," + ButtonObject("Back", 0, 300, "BACK TO MENU") + "," +
                 ButtonObject("Create", 0, 0, "CREATE", R"(, {"type": "CanvasGroup", "alpha": 0})")));
    engine::GameObject& create = Find("Canvas/Create");
    create.SetActive(false);
    Find("Canvas/Back").GetComponent<engine::Button>()->onClick.AddListener([this] { Find("Canvas/Title").SetActive(false); });
    Start();
    world_.StepSeconds(1);
    Type("tap \"BACK TO MENU\"", 1.2);
    Find("Canvas/Back").SetActive(false);
    create.SetActive(true);
    engine::CanvasGroup& group = *create.GetComponent<engine::CanvasGroup>();
    const auto fade = world_.AddFrameHook(engine::FramePhase::Update,
                                          [&] { group.alpha = std::min(1.0f, group.alpha + 1.0f / 60); });
    world_.StepSeconds(2);
    world_.RemoveFrameHook(fade);
    EXPECT_EQ(Prints(), 2) << out.str();
    EXPECT_EQ(LastPrint(), "[1] CREATE\n");
}

TEST_F(TerminalTest, ResizeChangesTheScreen) {
    Build(Canvas(TextObject("Title", 0, 0, "MAIN MENU")));
    Start();
    Type("resize 1600x2560\nresize 50x50");
    EXPECT_EQ(engine::Screen::width(), 1600);
    EXPECT_EQ(engine::Screen::height(), 2560);
    EXPECT_THAT(out.str(), HasSubstr("(the screen is now 1600x2560)"));
    EXPECT_THAT(err.str(), HasSubstr("resize takes WIDTHxHEIGHT"));
}

// A list of twelve rows in a window four rows high.
std::string ListScene(const std::string& more = "") {
    std::string rows;
    for (int i = 0; i < 12; ++i) {
        rows += (i ? "," : "") + ButtonObject("Row " + std::to_string(i), 0, 150.0f - 100.0f * i, "ROW " + std::to_string(i));
    }
    return Canvas(R"({"name": "List", )" + Rect(0, 0, 600, 400) + R"(,
        "components": [{"type": "ScrollRegion", "max_scroll": 800,
                        "scroll_parent_": {"object": "Canvas/List/Area/Content", "component": "RectTransform"}}],
        "children": [{"name": "Area", )" + Rect(0, 0, 600, 400) + R"(,
                      "components": [{"type": "Mask"}, {"type": "Image"}],
                      "children": [{"name": "Content", )" + Rect(0, 0, 600, 400) + R"(, "children": [)" + rows +
                  "]}]}]}" + more);
}

TEST_F(TerminalTest, ScrollDragsTheListByThreeQuartersOfItsHeightWithoutCoasting) {
    Build(ListScene());
    ScrollRegion& list = *Find("Canvas/List").GetComponent<ScrollRegion>();
    list.set_scroll_enabled(true);
    Start();
    world_.StepSeconds(1);
    EXPECT_EQ(LastPrint(), "[1] ROW 0\n[2] ROW 1\n[3] ROW 2\n[4] ROW 3\n");

    Type("scroll down", 3);
    EXPECT_FLOAT_EQ(list.ScrollOffset(), 300);
    EXPECT_EQ(LastPrint(), "[1] ROW 3\n[2] ROW 4\n[3] ROW 5\n[4] ROW 6\n");
    Type("scroll down 2", 3);
    EXPECT_FLOAT_EQ(list.ScrollOffset(), 800);  // the end of the list
    Type("scroll down", 3);
    EXPECT_THAT(out.str(), HasSubstr("(the list is already at its end)"));
    Type("scroll up 3", 3);
    EXPECT_FLOAT_EQ(list.ScrollOffset(), 0);
    EXPECT_EQ(err.str(), "");

    list.set_scroll_enabled(false);
    Type("scroll down", 3);
    EXPECT_THAT(err.str(), HasSubstr("the list does not scroll now"));
}

TEST_F(TerminalTest, AScrollNeedsAListAFingerCanReach) {
    Build(ListScene("," + PopupObject("NOTICE")));
    Find("Canvas/List").GetComponent<ScrollRegion>()->set_scroll_enabled(true);
    Start();
    Type("scroll down", 3);
    EXPECT_THAT(err.str(), HasSubstr("the list is under the popup: answer the popup first"));
    EXPECT_FLOAT_EQ(Find("Canvas/List").GetComponent<ScrollRegion>()->ScrollOffset(), 0);

    Find("Canvas/List").SetActive(false);
    Type("scroll up", Session::kLongestLeaving + 1);
    EXPECT_THAT(err.str(), HasSubstr("nothing on this screen scrolls"));
}

TEST_F(TerminalTest, AScriptStopsAtARefusedTap) {
    Build(Canvas(ButtonObject("Create", 0, -600, "CREATE") + "," + PopupObject("LOCKED")));
    Session& session = Start(true);
    Type("tap \"CREATE\"\ntap \"OKAY\"");
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(session.exitCode(), 1);
}

TEST_F(TerminalTest, AnExpectWaitsItsTimeoutInGameTime) {
    Build(Canvas(TextObject("Title", 0, 0, "MAIN MENU")));
    Session& session = Start(true);  // a timeout of 5 s
    Type("expect \"PICK A DAD\"", 4.5);
    EXPECT_FALSE(session.finished());
    world_.StepSeconds(1);  // however little real time that took
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(session.exitCode(), 1);
    EXPECT_THAT(err.str(), HasSubstr("expected \"PICK A DAD\" on the screen"));
}

TEST_F(TerminalTest, AKeyIsHeldForItsSecondsOfGameTime) {
    Build(Canvas(TextObject("Status", 0, 0, "Floor")));
    int held_frames = 0;
    const auto watch = world_.AddFrameHook(engine::FramePhase::Update, [&] { held_frames += engine::Input::Current().GetKey("d"); });
    Start();
    Type("key D 0.5\nwait 0.25", 1.5);
    world_.RemoveFrameHook(watch);
    // Half a second at 60 frames a second, give or take the frame it lands in.
    EXPECT_NEAR(held_frames, 30, 2);
    EXPECT_FALSE(engine::Input::Current().GetKey("d"));
    EXPECT_EQ(err.str(), "");
}

// A name field with its text and placeholder, under a title.
std::string FieldScene() {
    return Canvas(TextObject("Title", 0, 600, "YOUR NAME") + "," + R"({"name": "Field", )" + Rect(0, 0, 600, 100) +
                  R"(, "components": [{"type": "Image"}, {"type": "InputField",
                        "textComponent": {"object": "Canvas/Field/Text", "component": "Text"},
                        "placeholder": {"object": "Canvas/Field/Hint", "component": "Text"}}],
                     "children": [)" + TextObject("Text", 0, 0, "") + "," + TextObject("Hint", 0, 0, "Your name") +
                  "]}");
}

TEST_F(TerminalTest, EraseTakesCharactersBackOneChangeAPressAsBackspaceDoes) {
    Build(FieldScene());
    engine::InputField& field = *Find("Canvas/Field").GetComponent<engine::InputField>();
    std::vector<std::string> changes;
    int ends = 0;
    field.onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
    field.onEndEdit.AddListener([&](const std::string&) { ++ends; });
    Start();
    // "ë" and "ß" are two bytes each: a press takes a character, never half of one.
    Type("type \"Zoë ß\"\nerase 2");
    EXPECT_EQ(field.text(), "Zoë");
    EXPECT_THAT(changes, ::testing::ElementsAre("Zoë ß", "Zoë ", "Zoë"));
    EXPECT_EQ(ends, 2);  // each command ends its edit, as the keyboard's "done"
    EXPECT_THAT(LastPrint(), HasSubstr("<Zoë>"));

    changes.clear();
    Type("erase\nerase 5");  // all of it; then nothing left to take
    EXPECT_EQ(field.text(), "");
    EXPECT_THAT(changes, ::testing::ElementsAre("Zo", "Z", ""));
    EXPECT_THAT(LastPrint(), HasSubstr("<Your name>"));
    EXPECT_EQ(err.str(), "");

    Type("erase 0");
    EXPECT_THAT(err.str(), HasSubstr("erase takes nothing or how many characters"));
}

TEST_F(TerminalTest, EraseNeedsAFieldOnTheScreen) {
    Build(Canvas(TextObject("Title", 0, 0, "MAIN MENU")));
    Start();
    Type("erase 1");
    EXPECT_THAT(err.str(), HasSubstr("no input field on the screen"));
}

TEST_F(TerminalTest, AFloodOfLinesRunsAFewAFrame) {
    Build(Canvas(TextObject("Title", 0, 0, "MAIN MENU")));
    Start();
    world_.StepSeconds(1);  // printed once settled
    const int settled = Prints();
    Type(std::string(3 * Session::kLinesPerFrame, '\n') + "screen\nscreen", 0);
    // Blank lines count as lines taken: three frames of them, then the screens.
    for (int frame = 1; frame <= 3; ++frame) {
        world_.Step();
        EXPECT_EQ(Prints(), settled) << frame;
    }
    world_.Step();
    EXPECT_EQ(Prints(), settled + 2);

    std::string screens;
    for (int i = 0; i < 2 * Session::kLinesPerFrame; ++i) screens += "screen\n";
    Type(screens, 0);
    world_.Step();
    EXPECT_EQ(Prints(), settled + 2 + Session::kLinesPerFrame);
    world_.Step();
    EXPECT_EQ(Prints(), settled + 2 + 2 * Session::kLinesPerFrame);
}

TEST_F(TerminalTest, AnOverlongLineIsRefusedWithoutBeingKept) {
    Build(Canvas(TextObject("Title", 0, 0, "MAIN MENU")));
    Session& session = Start(true);
    Type("tap \"" + std::string(Session::Input::kLongestLine, 'A') + "\"");
    EXPECT_THAT(err.str(), HasSubstr("line 1: longer than 4096 characters: no command"));
    EXPECT_EQ(session.exitCode(), 2);
}

TEST(TerminalInputTest, AReaderWaitsForRoomAndGivesUpWhenTheSessionCloses) {
    Session::Input input;
    // Three times what the input holds: the reader waits at its capacity.
    std::string lines;
    for (size_t i = 0; i < 3 * Session::Input::kCapacity; ++i) lines += "wait " + std::to_string(i) + "\n";
    std::istringstream in(lines);
    std::thread reader([&] { input.ReadFrom(in); });
    // Taking lines makes room; the lines come in order.
    for (size_t i = 0; i < Session::Input::kCapacity + 1; ++i) {
        std::optional<Session::Input::Line> line;
        while (!(line = input.Next())) std::this_thread::yield();
        ASSERT_EQ(line->text, "wait " + std::to_string(i));
    }
    input.Close();
    reader.join();
    // It gave up before the end of its stream: it never read the rest.
    EXPECT_FALSE(input.Ended());
    EXPECT_FALSE(input.Next());
    EXPECT_FALSE(input.AddLine("screen"));
}

}  // namespace
}  // namespace zorbel::terminal::testing
