#pragma once
// The three horizontal guide lines every screen is laid out against, in
// percent of the canvas height from its bottom edge: the bottom line (above
// the strip kept free at the bottom edge), the middle line (top of a screen's
// lower controls) and the top line (top of its main content). A screen sets
// the top line and the height of its lower area when shown; whenever a line
// moves, every screen that exists is re-laid out by the re-arranging routines,
// in one fixed order. There is one routine per screen area: it looks its
// windows up by name and its objects through the controllers that own them,
// places them against the lines on a phone and in the side column of a
// tablet, and does nothing for a window that does not exist. A routine that
// only places windows lives in DebugCanvasLines_Routines.cpp; one that reads a
// screen's own fields lives beside that screen, which registers it by name
// (ZORBEL_RE_ARRANGER below), so this layer never reaches up into a screen.
// Every instance starts with the registered routines; a screen may replace
// one; a routine that fails is logged and the pass goes on.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zorbel {

class DebugCanvasLines : public engine::Component {
    ENGINE_COMPONENT(DebugCanvasLines, engine::Component)

public:
    static inline thread_local engine::Ref<DebugCanvasLines> Instance;

    static constexpr float extra_padding_percent = 1.75f;
    static constexpr float top_of_banner_min = 1;
    static constexpr float top_of_banner_max = 15;

    // The screens' pairs: top line in percent, middle height above the bottom line (-1: midway).
    static constexpr float main_menu_top_line_percent = 46, main_menu_middle_line_height = 4.5f;
    static constexpr float breeder_top_line_percent = 47.5f, breeder_middle_line_height = 6;
    static constexpr float view_result_top_line_percent = 46, view_result_middle_line_height = 6.5f;

    // The routines of a full pass, in their order.
    static constexpr std::array<std::string_view, 27> kReArrangeOrder = {
        "ReArrangeMenuBottom",        "ReArrangeMoreStuff",          "ReArrangeRewards",
        "ReArrangePopup",             "ReArrangeBreederNextButton",  "ReArrangeBreederButtons",
        "ReArrangeCreateMoreButtons", "ReArrangeInfoBar",            "ReArrangeViewDetails",
        "ReArrangeDeleteEtc",         "ReArrangeNoneSaved",          "ReArrangeCreateUsernameScreen",
        "ReArrangeWifiConnect",       "ReArrangeTradeStartScreen",   "ReArrangeTradePickAnimals",
        "ReArrangeJournalScreen",     "ReArrangeAchievementsScreen", "ReArrangeArenaStartScreen",
        "ReArrangeArenaPickFighters", "ReArrangeArenaSearching",     "ReArrangeArenaLightningBottomSnaps",
        "ReArrangeArenaLightningBolt", "ReArrangeArenaUsernames",    "ReArrangeArenaAllies",
        "ReArrangeArenaDecisionSection", "ReArrange3DBattleCamHeight", "ReArrangeArenaRoundOverButtons",
    };
    // The routines outside the full pass, which their screens and a new screen size run by name.
    static constexpr std::array<std::string_view, 8> kSingleRoutines = {
        "ReArrangeMenuTop", "ReArrangeShuffleButton", "ReArrageSortAndSearch",   "ReArrangeHeader",
        "ReArrangeStars",   "ReArrangeBreederGraphics", "ReArrangeArenaBackground", "ReArrangeBackButton",
    };

    engine::Ref<engine::RectTransform> lineTop;
    engine::Ref<engine::RectTransform> lineMiddle;
    engine::Ref<engine::RectTransform> lineBottom;
    engine::Ref<engine::RectTransform> canvas;

    float screenPercentageTop = 0;
    float screenPercentageMiddle = 50;
    float screenPercentageBottom = 100;
    float stored_middle_height = 0;

    // Shows the bottom strip as "1% (+1.75%)" when set.
    engine::Ref<engine::Text> text_percent;

    float PercentageToY(float percentage) const;
    void OverwriteBottomPosition(float percentage);
    void OverwriteTopPositionAndMiddleHeight(float percentage_top, float middle_height);
    void Init();
    void ReArrangeAllElements();
    void PositionLines();

    // The screen owning a routine registers it; registering again replaces it.
    void SetReArranger(std::string_view routine, std::function<void()> arrange);
    void RemoveReArranger(std::string_view routine);
    bool HasReArranger(std::string_view routine) const { return arrangers_.find(routine) != arrangers_.end(); }
    // Runs one routine on its own (the callers outside a full pass).
    void ReArrange(std::string_view routine);
    // Runs the routines in turn; one that fails is logged ("error: ...") and the next runs.
    void RunReArrangers(std::span<const std::string_view> routines);
    void RunReArrangers(std::initializer_list<std::string_view> routines) {
        RunReArrangers(std::span<const std::string_view>(routines.begin(), routines.size()));
    }

    // Placement along the lines: each sets the anchored y and keeps x, except
    // the two corner forms.
    void StickToBottom(engine::GameObject& object) const;
    void StickToMiddle(engine::GameObject& object) const;
    void StickToTop(engine::GameObject& object) const;
    void CenterBetweenBottomAndMiddle(engine::GameObject& object) const;
    void CenterBetweenMiddleAndTop(engine::GameObject& object) const;
    void StickToBottomRight(engine::GameObject& object) const;
    void StickToBottomLeft(engine::GameObject& object) const;
    // Phone: x 0, the line placement, scale 1. Tablet: the side column at `y`.
    void PhoneReset(engine::GameObject& object, void (DebugCanvasLines::*place)(engine::GameObject&) const) const;
    static void SideColumn(engine::GameObject& object, float y);
    // x of the side column (with its scale) or 0 (scale 1), y kept.
    static void PlaceX(engine::GameObject& object, bool side);
    static void AtOrigin(engine::GameObject& object);

    // Small pieces the routines share.
    static engine::GameObject* Window(std::string_view name);
    static engine::GameObject* Child(engine::GameObject* parent, std::string_view name);
    static void SetAnchoredY(engine::GameObject& object, float y);
    static void SetLocalY(engine::GameObject* object, float y);
    static void SetHeight(engine::GameObject* object, float height);
    static float Height(const engine::GameObject& object);
    // The controller a routine places; without it the routine fails, and the pass logs it.
    template <class T>
    static T& Bound(const char* name) {
        T* controller = T::Instance.get();
        if (!controller) throw std::runtime_error(std::string(name) + " is not bound");
        return *controller;
    }

    static void Reflect(engine::TypeBuilder<DebugCanvasLines>& type);

    DebugCanvasLines();

protected:
    void Start() override;
    void Update() override { PositionLines(); }

private:
    float CanvasHeight() const;

    std::map<std::string, std::function<void()>, std::less<>> arrangers_;
};

// A screen's routine, placing its parts against `lines`.
using ReArranger = void (*)(DebugCanvasLines& lines);
// Done at start-up by ZORBEL_RE_ARRANGER; a second routine of one name is refused (false).
bool RegisterReArranger(std::string_view routine, ReArranger arrange);

}  // namespace zorbel

// In the .cpp of the screen whose parts the routine places, outside any namespace.
#define ZORBEL_RE_ARRANGER(Name, Function)                                                                  \
    namespace {                                                                                            \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_re_arranger_, __COUNTER__) =                      \
        ::zorbel::RegisterReArranger(Name, Function);                                                      \
    }
