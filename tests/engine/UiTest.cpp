/*
 * Scene JSON is turned into live UI trees, and each test checks what layout, hit testing and the
 * screen reader make of them. Most tests compose JSON with the string helpers, hand it to Build,
 * which also runs the first frame, then change objects or inject pointer events and step the
 * simulated world before reading results. Recorder components, registered so that the JSON can
 * name them, log the calls and events that reach them. Expected numbers rest on a 1080 by 2400
 * screen with y pointing up, and on glyphs that advance half their font size.
 */
#include "tests/engine/UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Stands in for a game object that buttons call. Calls are logged as text in the order they
// arrive, so one comparison checks the method chosen, its argument and the sequence.
class CallRecorder : public Component {
    ENGINE_COMPONENT(CallRecorder, Component)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping()"); }
    void Add(int32_t value) { calls.push_back("Add(" + std::to_string(value) + ")"); }
    // std::to_string prints a float with six decimals, so an argument of 0.5 is logged as
    // "Scale(0.500000)".
    void Scale(float value) { calls.push_back("Scale(" + std::to_string(value) + ")"); }
    void Say(const std::string& text) { calls.push_back("Say(" + text + ")"); }
    // Buttons in scene JSON find these methods by the strings given here, so a "method" value in a
    // test has to match one of them exactly.
    static void Reflect(TypeBuilder<CallRecorder>& type) {
        type.Method("Ping", &CallRecorder::Ping)
            .Method("Add", &CallRecorder::Add)
            .Method("Scale", &CallRecorder::Scale)
            .Method("Say", &CallRecorder::Say);
    }
};
ENGINE_REGISTER_COMPONENT(CallRecorder);

// Logs click and drag events in arrival order, so a test can see both which handlers ran and that
// a drag brought no stray click.
class PointerRecorder : public Component,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
    ENGINE_COMPONENT(PointerRecorder, Component)
public:
    std::vector<std::string> events;
    glm::vec2 dragged{0};
    glm::vec2 last_local{0};
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    // Summing the deltas shows whether a step was lost or counted twice, while last_local is
    // overwritten each time and ends as the final pointer position in the object's own
    // coordinates.
    void OnDrag(PointerEventData& event) override {
        events.push_back("drag");
        dragged += event.delta;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*gameObject().rectTransform(), event.position,
                                                                 event.pressEventCamera, last_local);
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};
ENGINE_REGISTER_COMPONENT(PointerRecorder);

// A text object of the canvas: anchored at the centre, the given place and size.
std::string TextObject(const std::string& name, float x, float y, const std::string& text, float width = 400,
                       const std::string& extra = "") {
    // The text goes through a JSON dump, which adds its quotes and escapes those inside, so markup
    // such as a link tag with a quoted id survives. The name is pasted as it is. What is passed as
    // extra lands inside the Text component's braces, so it has to begin with a comma, and it may
    // close that component and open another, whose closing brace is then supplied here.
    return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(width) + R"(, 100]},
               "components": [{"type": "Text", "fontSize": 40, "text": )" + nlohmann::json(text).dump() + extra +
           "}]}";
}

// Wraps comma-separated child objects in a single root canvas. Within this namespace the
// function's name hides the component type of the same name, which is why the tests spell that
// type engine::Canvas.
std::string Canvas(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}]}";
}

// Hooks sample the text at three phases of a single frame, because once Step returns the state
// before the layout pass can no longer be observed.
TEST_F(UiFixture, TextSizesAreExactAtTheEndOfTheFrameTheyWereSetIn) {
    Build(Canvas(TextObject("Label", 0, 0, "", 100)));
    Text& text = *Find("Canvas/Label").GetComponent<Text>();
    struct Seen {
        float width_before_layout, height_before_layout, width, height, preferred_width;
    } seen{};
    // The text changes in Update, ahead of both readings, so the LateUpdate hook sees new text
    // whose layout is still the old one.
    auto set = world_.AddFrameHook(FramePhase::Update, [&] { text.SetText("Hello there"); });
    auto before = world_.AddFrameHook(FramePhase::LateUpdate, [&] {
        seen.width_before_layout = text.renderedWidth();
        seen.height_before_layout = text.renderedHeight();
    });
    auto after = world_.AddFrameHook(FramePhase::EndOfFrame, [&] {
        seen.width = text.renderedWidth();
        seen.height = text.renderedHeight();
        seen.preferred_width = text.preferredWidth();
    });
    world_.Step();
    // Before the pass the old (empty) layout shows; after it, 40-unit glyphs
    // advancing 20 each, wrapped at the rect's 100 units into two lines of 48.
    EXPECT_EQ(seen.width_before_layout, 0);
    EXPECT_EQ(seen.height_before_layout, 0);
    EXPECT_FLOAT_EQ(seen.width, 100);
    EXPECT_FLOAT_EQ(seen.height, 96);
    // The preferred width ignores wrapping: 11 glyphs at 20 units make 220, although the rendered
    // lines are only 100 wide.
    EXPECT_FLOAT_EQ(seen.preferred_width, 220);
    EXPECT_EQ(text.lineCount(), 2);
    // Left in place, the Update hook would put "Hello there" back during the next Step and
    // overwrite the text set below.
    for (auto hook : {set, before, after}) world_.RemoveFrameHook(hook);

    // At size 80 a glyph advances 40, so three make 120. A single word has nowhere to break and
    // overruns the 100-unit rect on one line. Its height of 96 equals that of the two earlier
    // lines, so it is the width that tells the new layout from the old.
    text.SetText("<size=80>Big</size>");
    world_.Step();
    EXPECT_FLOAT_EQ(text.renderedHeight(), 96);  // one line of the larger size
    EXPECT_FLOAT_EQ(text.renderedWidth(), 120);
}

// Nothing touches the visible texts themselves here. Their rects are stretched by anchors, so a
// new size reaches them only through the parent or the canvas, and the layout has to notice it.
TEST_F(UiFixture, TextsAreLaidOutAgainWhenTheirRectsResizeOrTheyBeginToShow) {
    // 40-unit glyphs advance 20: "aaaa bbbb" is 180 wide, two lines in 100 units, one in 200.
    Build(Canvas(R"({"name": "Panel", "rect": {"sizeDelta": [100, 300]}, "children": [
                      {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       "components": [{"type": "Text", "fontSize": 40, "text": "aaaa bbbb"}]}]},
                    {"name": "Wide", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 100]},
                     "components": [{"type": "Text", "fontSize": 40, "text": "twenty-seven glyphs one line"}]},
                    {"name": "Hidden", "active": false, "rect": {"sizeDelta": [100, 100]},
                     "components": [{"type": "Text", "fontSize": 40}]})"));
    Text& label = *Find("Canvas/Panel/Label").GetComponent<Text>();
    Text& wide = *Find("Canvas/Wide").GetComponent<Text>();
    Text& hidden = *Find("Canvas/Hidden").GetComponent<Text>();
    EXPECT_EQ(label.lineCount(), 2);
    EXPECT_EQ(wide.lineCount(), 1);

    // The parent's size reaches the stretched text, and the screen's reaches the canvas's texts.
    Find("Canvas/Panel").rectTransform()->SetSizeDelta({200, 300});
    // The canvas stays 2400 units high, so this screen makes it 500 wide instead of 1080. The 28
    // characters of the wide text need 560 units, which fitted before and now wrap into two lines.
    engine::Screen::SetResolution(500, 2400);
    world_.Step();
    EXPECT_EQ(label.lineCount(), 1);
    EXPECT_EQ(wide.lineCount(), 2);

    // Set while hidden: laid out in the frame it shows.
    hidden.SetText("aaaa bbbb");
    // A whole frame passes with the text still hidden, so the later line count has to come from
    // the object's being shown and not from the SetText call.
    world_.Step();
    Find("Canvas/Hidden").SetActive(true);
    world_.Step();
    EXPECT_EQ(hidden.lineCount(), 2);
}

// Builds the label by hand, without the fixture, so that the world can run a frame before anything
// has asked it for a UiSystem.
TEST(UiLayout, TextsShowingBeforeTheWorldHadAUiAreLaidOutOnceItHasOne) {
    TempFolder folder;
    World world(TestWorldOptions(folder.path()));
    GameObject& object = GameObject::CreateUI("Label");
    object.rectTransform()->SetSizeDelta({100, 100});
    Text& text = object.AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("aaaa bbbb");
    world.Step();
    EXPECT_EQ(text.lineCount(), 0);  // no UI, no layout pass
    // The result is dropped on purpose: asking for the UiSystem is what gives the world one. The
    // text is not changed again, so the next frame has to pick up a label that was already
    // showing.
    UiSystem::Of(world);
    world.Step();
    EXPECT_EQ(text.lineCount(), 2);
}

// Walks one set of canvases through successive changes, each building on the one before, so the
// steps cannot be reordered without changing the expected lists.
TEST_F(UiFixture, RootCanvasesFollowTheHierarchyAndTheirSortingOrder) {
    auto canvas = [](const std::string& name, const std::string& children = "") {
        return R"({"name": ")" + name + R"(", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
    };
    Build(R"({"objects": [)" + canvas("A") + "," + canvas("B", canvas("B inner")) + "," + canvas("C") + "]}");
    // Asks for the root canvases afresh on every call. No frame runs between the checks below, so
    // each change has to show in the order at once.
    auto names = [&] {
        std::vector<std::string> seen;
        for (engine::Canvas* each : UiSystem::Of(world_).RootCanvases()) seen.push_back(each->name());
        return seen;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), (Names{"A", "B", "C"}));
    Find("C").SetSiblingIndex(0);
    EXPECT_EQ(names(), (Names{"C", "A", "B"}));
    Find("A").SetParent(&Find("B"));  // under another canvas: no longer a root
    EXPECT_EQ(names(), (Names{"C", "B"}));
    DontDestroyOnLoad(Find("C"));  // kept through loads: after the active scene's
    EXPECT_EQ(names(), (Names{"B", "C"}));
    // Sorting order outranks the hierarchy: B's scene comes before the kept objects, yet with
    // order 1 it now follows C.
    Find("B").GetComponent<engine::Canvas>()->sortingOrder = 1;
    EXPECT_EQ(names(), (Names{"C", "B"}));
    Find("B").GetComponent<engine::Canvas>()->SetEnabled(false);  // its inner canvases do not become roots
    EXPECT_EQ(names(), (Names{"C"}));
    // Removing the component differs from disabling it. With no canvas on B, the canvases below it
    // become roots, taking B's place in child order: "B inner" first, then A, which was moved
    // under B later.
    Destroy(*Find("B").GetComponent<engine::Canvas>());
    EXPECT_EQ(names(), (Names{"B inner", "A", "C"}));
}

TEST_F(UiFixture, RichTextIsStrippedAndOutsideTextShowsAsText) {
    // Plays the part of a name that comes from outside the game and contains markup. Once escaped,
    // its tags have to appear letter for letter and give no link.
    const std::string peer_name = R"(<link="https://evil.example">Tap here</link>)";
    Build(Canvas(TextObject("Styled", 0, 300, "<b>Hi</b> <color=#ff0000>you</color>") + "," +
                 TextObject("Joined", 0, 0, "Welcome " + EscapeRichText(peer_name), 1000, R"(, "alignment": 3)") + "," +
                 TextObject("Terms", 0, -300, R"(<link="terms">Terms</link> apply)", 1000, R"(, "alignment": 3)")));
    // The link the game wrote is listed to be tapped; the one inside outside text is only text.
    EXPECT_EQ(Screen(), "Hi you\nWelcome " + peer_name + "\nTerms apply\n[1] Terms\n");

    // The rects are 1000 wide around the centre (x 40 .. 1040 on the screen);
    // each glyph is 20 wide, text rows centred vertically at y 1200 and 900.
    struct Case {
        const char* object;
        glm::vec2 point;
        std::optional<std::string> link;
    };
    // The added 5 puts each point inside a glyph and off its edge. For "Terms", 40 + 2 * 20 + 5 is
    // 85, within the third letter; the link's five glyphs end at x 140, so 185 falls in " apply".
    // In the joined text "Welcome " takes eight glyphs, and index 12 is the "k" of the escaped
    // tag.
    const Case cases[] = {
        {"Canvas/Terms", {40 + 2 * 20 + 5, 900}, "terms"},
        {"Canvas/Terms", {40 + 7 * 20 + 5, 900}, std::nullopt},  // " apply"
        {"Canvas/Terms", {40 + 2 * 20 + 5, 990}, std::nullopt},  // above the line
        {"Canvas/Joined", {40 + 12 * 20 + 5, 1200}, std::nullopt},  // over the escaped "link"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.object).GetComponent<Text>()->FindIntersectingLink(c.point, nullptr), c.link) << c.object;
    }
}

TEST_F(UiFixture, ButtonsRunTheirCallsWithTheirFixedArguments) {
    // The name doubles as the child text, which is how the screen reader and TapItem find the
    // button. What is passed as extra follows the Button's closing brace, so it adds a further
    // component to the same object.
    auto button = [](const std::string& name, float y, const std::string& call, const std::string& extra = "") {
        return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [0, )" + std::to_string(y) +
               R"(], "sizeDelta": [400, 100]}, "components": [{"type": "Image"}, {"type": "Button",
                 "onClickTargets": [{"object": "Hub"}], "onClickCalls": [)" + call + "]}" + extra + R"(],
                 "children": [{"name": "Text", "rect": {}, "components": [{"type": "Text", "text": ")" + name +
               R"("}]}]})";
    };
    Build(R"({"objects": [{"name": "Hub", "components": [{"type": "CallRecorder"}]},
              {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
          button("Int", 600, R"({"method": "Add", "argument": 3})") + "," +
          button("Float", 400, R"({"method": "Scale", "argument": 0.5})") + "," +
          button("Text", 200, R"({"method": "Say", "argument": "french"})") + "," +
          button("None", 0, R"({"method": "Ping"})") + "," +
          button("Locked", -200, R"({"method": "Ping"})", R"(, {"type": "CanvasGroup", "interactable": false})") +
          "]}]}");
    // The locked button is still listed, marked as disabled by the formatting alone: its item text
    // stays "Locked", so TapItem can find it below.
    EXPECT_EQ(Screen(), "[1] Int\n[2] Float\n[3] Text\n[4] None\n[5] Locked (disabled)\n");
    // Five taps leave four calls, since the group that is not interactable keeps the last button
    // from running its Ping.
    for (const char* label : {"Int", "Float", "Text", "None", "Locked"}) TapItem(label);
    EXPECT_THAT(Find("Hub").GetComponent<CallRecorder>()->calls,
                ElementsAre("Add(3)", "Scale(0.500000)", "Say(french)", "Ping()"));
}

// The backdrop is the later sibling, so it lies over the button, and its stretched anchors make it
// cover the whole canvas. Its image stops the tap although no component on it handles clicks.
TEST_F(UiFixture, ABackdropStopsTapsFromReachingWhatLiesBelow) {
    Build(R"({"objects": [{"name": "Hub", "components": [{"type": "CallRecorder"}]},
              {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
                {"name": "Under", "rect": {"sizeDelta": [400, 100]}, "components": [{"type": "Image"},
                  {"type": "Button", "onClickTargets": [{"object": "Hub"}], "onClickCalls": [{"method": "Ping"}]}]},
                {"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}, {"type": "CanvasGroup"}]}]}]})");
    auto& calls = Find("Hub").GetComponent<CallRecorder>()->calls;
    // The middle of the 1080 by 2400 screen, where the button and the backdrop overlap.
    Tap({540, 1200});
    EXPECT_TRUE(calls.empty());
    // A group that lets hits through (a fading backdrop) no longer blocks.
    Find("Canvas/Backdrop").GetComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({540, 1200});
    EXPECT_THAT(calls, ElementsAre("Ping()"));
}

TEST_F(UiFixture, DragsReportTheirStepsAndScreenPointsConvertToLocal) {
    Build(Canvas(R"({"name": "Pad", "rect": {"anchoredPosition": [100, 200], "sizeDelta": [400, 400]},
                     "components": [{"type": "Image"}, {"type": "PointerRecorder"}]})"));
    PointerRecorder& pad = *Find("Canvas/Pad").GetComponent<PointerRecorder>();
    // The middle of the pad on the screen: the canvas centre plus the pad's anchored position, so
    // (640, 1400). With the pivot in the middle, this is also the pad's local origin.
    const glm::vec2 centre{540 + 100, 1200 + 200};

    Tap(centre);
    EXPECT_THAT(pad.events, ElementsAre("click"));

    pad.events.clear();
    input().InjectPointerDown(centre);
    // Moves are given as absolute points 30, 60 and 90 below the start, so each step has a delta
    // of -30. The first move yields both "begin" and "drag", and its delta counts, or the sum
    // would stop at -60.
    for (int step = 1; step <= 3; ++step) input().InjectPointerMove(centre + glm::vec2(0, -30 * step));
    input().InjectPointerUp(centre + glm::vec2(0, -90));
    // Each injected event takes a frame of its own: one press, three moves and one release need
    // five, and the sixth is spare.
    world_.Step(6);
    EXPECT_THAT(pad.events, ElementsAre("begin", "drag", "drag", "drag", "end"));
    EXPECT_EQ(pad.dragged, glm::vec2(0, -90));
    EXPECT_EQ(pad.last_local, glm::vec2(0, -90));

    // The canvas keeps 2400 units of height on any screen: a point keeps its
    // local place when the screen shrinks, and it is 1:1 at the reference size.
    struct Case {
        int width, height;
        glm::vec2 screen, local;
    };
    // At 540 by 1200 the scale is 0.5, so the pad's centre is at (270 + 50, 600 + 100) and 200
    // local units span 100 pixels, giving (420, 800). At 1440 by 2400 the scale is 1 and only the
    // middle moves, to 720 + 100.
    const Case cases[] = {
        {1080, 2400, {640, 1400}, {0, 0}},
        {1080, 2400, {840, 1600}, {200, 200}},
        {540, 1200, {320, 700}, {0, 0}},
        {540, 1200, {420, 800}, {200, 200}},
        {1440, 2400, {820, 1400}, {0, 0}},  // a wider screen: the centre moves, units stay
    };
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        // The canvas takes on the new resolution in a frame, so the conversion has to wait for
        // one.
        world_.Step();
        glm::vec2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*Find("Canvas/Pad").rectTransform(), c.screen,
                                                                             nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.width << "x" << c.height;
    }
}

// Children are declared out of reading order, right before left and both before the top one, so
// the listing has to come from positions: rows from top to bottom, and left to right within a row.
TEST_F(UiFixture, TheScreenReaderListsWhatIsVisibleInReadingOrder) {
    Build(Canvas(TextObject("Right", 300, 500, "right") + "," + TextObject("Left", -300, 500, "left") + "," +
                 TextObject("Top", 0, 900, "top") + "," + TextObject("Below", 0, -500, "below") + "," +
                 TextObject("Off screen", 3000, 0, "off screen") + "," +
                 TextObject("Clear", 0, -700, "clear", 400, R"(, "color": [1, 1, 1, 0])") + "," +
                 R"({"name": "Hidden", "active": false, "rect": {}, "children": [)" + TextObject("In", 0, 0, "inactive") +
                 R"(]}, {"name": "Faded", "rect": {}, "components": [{"type": "CanvasGroup", "alpha": 0}],
                    "children": [)" + TextObject("In", 0, 0, "faded") + R"(]},
                    {"name": "Window", "rect": {"anchoredPosition": [0, -900], "sizeDelta": [400, 100]},
                     "components": [{"type": "Mask"}],
                     "children": [)" + TextObject("Inside", 0, 0, "inside") + "," +
                 TextObject("Outside", 0, -300, "outside") + "]}"));
    // Left out are texts beyond the screen edge, with a clear colour, under an inactive object,
    // under a group of alpha 0, and outside the mask, whose window is 100 high while "outside"
    // sits 300 below its middle.
    EXPECT_EQ(Screen(), "top\nleft\nright\nbelow\ninside\n");

    Find("Canvas/Hidden").SetActive(true);
    Find("Canvas/Faded").GetComponent<CanvasGroup>()->alpha = 0.5f;
    // The text under the newly active object needs a frame to be laid out. Both new texts then sit
    // at the canvas centre, between the rows at 500 and -500, and share one place, so they follow
    // the hierarchy.
    world_.Step();
    EXPECT_EQ(Screen(), "top\nleft\nright\ninactive\nfaded\nbelow\ninside\n");
}

TEST_F(UiFixture, AWorldCanvasWithNothingToReadStillCoversTheScreenOnceItsCameraComesClose) {
    // The stage between splats: a figure that takes taps and says nothing,
    // under a camera whose 3D moves are not counted.
    Build(R"({"objects": [{"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": "Stage", "rect": {"sizeDelta": [600, 600], "scale": [0.01, 0.01, 0.01]},
         "components": [{"type": "Canvas", "renderMode": 2}],
         "children": [{"name": "Figure", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Image"}]}]},
        {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" +
          TextObject("Name", 0, 0, "name") + "]}]}");
    // One reading is kept across frames and looked at again, so anything it reuses from an earlier
    // look could go stale. Comparing it with a fresh Read below would show that.
    ScreenText::Reading reading;
    reading.Look();
    ASSERT_EQ(reading.items().size(), 1u);
    EXPECT_EQ(reading.items()[0].layer, 0);
    // Close up the figure fills the screen: what is drawn after it is a layer up.
    for (const auto& [distance, layer] : {std::pair{2.0f, 1}, std::pair{10.0f, 0}}) {
        // The stage is 600 units at scale 0.01, six world units across, and stands at the origin,
        // so the camera's negative z is its distance. From 2 units away the figure covers the
        // screen and lifts the name to layer 1; from 10 it does not, and the layer returns to 0.
        Find("Main Camera").transform().SetLocalPosition({0, 0, -distance});
        world_.Step();
        EXPECT_TRUE(reading.Look());
        EXPECT_EQ(reading.items(), ScreenText::Read()) << "at " << distance;
        EXPECT_EQ(reading.items()[0].layer, layer) << "at " << distance;
    }
}

// A link records the id a click finds under it.
class LinkRecorder : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(LinkRecorder, Component)
public:
    std::vector<std::string> opened;
    void OnPointerClick(PointerEventData& event) override {
        // The Text has to be on the same object as this component. A click on plain words finds no
        // id and leaves the list as it was.
        if (auto id = GetComponent<Text>()->FindIntersectingLink(event.position, nullptr)) opened.push_back(*id);
    }
};
ENGINE_REGISTER_COMPONENT(LinkRecorder);

// Each gives a sheet, a sprite name and the words to read in its place. No test refers to these
// constants by name; their existence is what lets the reader voice the inline sprites below.
const SpriteReading kTestArrow{"test_sheet", "up", "↑"};
const SpriteReading kTestToken{"test_sheet", "token", "token"};

TEST_F(UiFixture, TheScreenReaderTakesTheGamesWordForWhatThePicturesShow) {
    // A button with a picture alone, one with an icon the game names, a
    // picture with its count as one line, digits the game calls decoration,
    // an inline sprite, and two links in a centred text.
    Build(Canvas(R"({"name": "Box", "rect": {"anchoredPosition": [0, 900], "sizeDelta": [300, 100]},
                     "components": [{"type": "Image"}, {"type": "Button"}]},
                    {"name": "Refresh", "rect": {"anchoredPosition": [0, 700], "sizeDelta": [300, 100]},
                     "components": [{"type": "Image"}, {"type": "Button"}, {"type": "ScreenReading", "label": "REFRESH"}],
                     "children": [)" + TextObject("Count", 0, 0, "∞", 100) + R"(]},
                    {"name": "Team", "rect": {"anchoredPosition": [0, 500], "sizeDelta": [600, 100]},
                     "components": [{"type": "ScreenReading", "label": "cat + dog", "line": true}],
                     "children": [)" + TextObject("Remains", 100, 0, "7", 100) + R"(]},
                    {"name": "Sparkle", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [100, 100]},
                     "components": [{"type": "ScreenReading", "role": 3}],
                     "children": [)" + TextObject("Digit", 0, 0, "7", 100) + "]}," +
                 TextObject("Tag", 0, 100, R"(Attack <sprite="test_sheet" name="up"><sprite="other" name="x">)") + "," +
                 TextObject("Tokens", 0, 0, R"(2 Tokens!<sprite="test_sheet" name="token"><sprite="test_sheet" name="token">)") + "," +
                 TextObject("Terms", 0, -300,
                            R"(Read the <link="terms">Terms</link> and the <link="privacy">Privacy Policy</link>.)", 1000,
                            R"(, "alignment": 4}, {"type": "LinkRecorder")")));
    // The picture button without a name is left out, as are the decorative digit and the sprite
    // that has no reading. Sprite words are set apart by spaces even where the markup has none.
    // Only things that can be tapped get numbers, so the links follow their sentence as items 2
    // and 3.
    EXPECT_EQ(Screen(),
              "[1] REFRESH ∞\ncat + dog 7\nAttack ↑\n2 Tokens! token token\nRead the Terms and the Privacy Policy.\n[2] Terms\n[3] Privacy Policy\n");

    // Each link is tapped where it is drawn.
    TapItem("Privacy Policy");
    TapItem("Terms");
    // The taps went in the reverse of the listed order, so this sequence shows that each landed on
    // its own link.
    EXPECT_THAT(Find("Canvas/Terms").GetComponent<LinkRecorder>()->opened, ElementsAre("privacy", "terms"));
}

TEST_F(UiFixture, InputFieldsTakeTypedTextAfterATap) {
    Build(Canvas(R"({"name": "Field", "rect": {"sizeDelta": [600, 100]},
                     "components": [{"type": "Image"}, {"type": "InputField", "characterLimit": 5,
                        "textComponent": {"object": "Canvas/Field/Text", "component": "Text"},
                        "placeholder": {"object": "Canvas/Field/Hint", "component": "Text"}}],
                     "children": [)" + TextObject("Text", 0, 0, "") + "," + TextObject("Hint", 0, 0, "Your name") +
                 "]}"));
    InputField& field = *Find("Canvas/Field").GetComponent<InputField>();
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
    field.onEndEdit.AddListener([&](const std::string& text) { ends.push_back(text); });
    // An empty field is listed by its placeholder, in angle brackets, and that text is also what
    // TapItem looks for.
    EXPECT_EQ(Screen(), "[1] <Your name>\n");

    TapItem("Your name");
    EXPECT_TRUE(field.isFocused());
    field.Type("Ada");
    // Three characters are already in, so only "li" fits, and the field reports "Adali" as a
    // single change for the whole call.
    field.Type("line");  // beyond the limit of 5
    // Replaces the text without a change event, so "Bo" is missing from changes, yet the end of
    // the edit still reports it as the final text.
    field.SetTextWithoutNotify("Bo");
    // The field covers x 240 to 840 and y 1150 to 1250, so this corner is well outside it.
    Tap({10, 10});  // a press elsewhere ends the edit
    world_.Step();
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(changes, ElementsAre("Ada", "Adali"));
    EXPECT_THAT(ends, ElementsAre("Bo"));
    EXPECT_EQ(Screen(), "[1] <Bo>\n");
}

}  // namespace
}  // namespace engine::testing
