// The re-arranging routines, one per screen area. On a phone each places its
// parts along the guide lines; on a tablet the lower controls move into the
// side column, whose place and scale follow the aspect ratio. A routine never
// creates anything: a window that does not exist, or an object its screen has
// not got, is skipped; a controller that is not there is an error.
#include "framework/DebugCanvasLines.h"

#include "battle/Ally.h"
#include "battle/Battle3DController.h"
#include "battle/BattleController.h"
#include "core/AnimalAnimationCommands.h"
#include "core/AnimationCommandsInfobar.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/scene/GameObject.h"
#include "framework/PopupController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaUsernamesAnimation.h"

#include <stdexcept>
#include <utility>

namespace zorbel {
namespace {

using Utils = ScreenResolutionUtils;

template <class T>
T& Bound(const char* name) {
    T* controller = T::Instance.get();
    if (!controller) throw std::runtime_error(std::string(name) + " is not bound");
    return *controller;
}

MainController& Hub() { return Bound<MainController>("MainController"); }
MenuController& Menu() { return Bound<MenuController>("MenuController"); }

engine::GameObject* Window(std::string_view name) {
    const WindowControl* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

engine::GameObject* Child(engine::GameObject* parent, std::string_view name) {
    return parent ? parent->Find(name) : nullptr;
}

void SetHeight(engine::GameObject* object, float height) {
    if (engine::RectTransform* rect = object ? object->rectTransform() : nullptr) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    }
}

float Height(const engine::GameObject& object) {
    const engine::RectTransform* rect = object.rectTransform();
    return rect ? rect->rect().height : 0.0f;
}

void SetAnchoredY(engine::GameObject& object, float y) {
    if (engine::RectTransform* rect = object.rectTransform()) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void SetLocalY(engine::GameObject* object, float y) {
    if (!object) return;
    const glm::vec3 at = object->transform().localPosition();
    object->transform().SetLocalPosition({at.x, y, 0});
}

// x of the side column or 0, y kept, the side column's scale or 1.
void PlaceX(engine::GameObject& object, bool side) {
    const glm::vec3 at = object.transform().localPosition();
    const float scale = side ? Utils::GetButtonsScale() : 1.0f;
    object.transform().SetLocalPosition({side ? Utils::GetButtonsX() : 0.0f, at.y, at.z});
    object.transform().SetLocalScale({scale, scale, scale});
}

void AtOrigin(engine::GameObject& object) {
    object.transform().SetLocalPosition({0, 0, 0});
    object.transform().SetLocalScale({1, 1, 1});
}

bool In(breeder_state_t state, std::initializer_list<breeder_state_t> states) {
    for (breeder_state_t one : states) {
        if (one == state) return true;
    }
    return false;
}

}  // namespace

DebugCanvasLines::DebugCanvasLines() {
    using Routine = void (DebugCanvasLines::*)();
    static constexpr std::pair<std::string_view, Routine> kBuiltIn[] = {
        {"ReArrangeMenuBottom", &DebugCanvasLines::ReArrangeMenuBottom},
        {"ReArrangeMoreStuff", &DebugCanvasLines::ReArrangeMoreStuff},
        {"ReArrangeRewards", &DebugCanvasLines::ReArrangeRewards},
        {"ReArrangePopup", &DebugCanvasLines::ReArrangePopup},
        {"ReArrangeBreederNextButton", &DebugCanvasLines::ReArrangeBreederNextButton},
        {"ReArrangeBreederButtons", &DebugCanvasLines::ReArrangeBreederButtons},
        {"ReArrangeCreateMoreButtons", &DebugCanvasLines::ReArrangeCreateMoreButtons},
        {"ReArrangeInfoBar", &DebugCanvasLines::ReArrangeInfoBar},
        {"ReArrangeViewDetails", &DebugCanvasLines::ReArrangeViewDetails},
        {"ReArrangeDeleteEtc", &DebugCanvasLines::ReArrangeDeleteEtc},
        {"ReArrangeNoneSaved", &DebugCanvasLines::ReArrangeNoneSaved},
        {"ReArrangeCreateUsernameScreen", &DebugCanvasLines::ReArrangeCreateUsernameScreen},
        {"ReArrangeWifiConnect", &DebugCanvasLines::ReArrangeWifiConnect},
        {"ReArrangeTradeStartScreen", &DebugCanvasLines::ReArrangeTradeStartScreen},
        {"ReArrangeTradePickAnimals", &DebugCanvasLines::ReArrangeTradePickAnimals},
        {"ReArrangeJournalScreen", &DebugCanvasLines::ReArrangeJournalScreen},
        {"ReArrangeAchievementsScreen", &DebugCanvasLines::ReArrangeAchievementsScreen},
        {"ReArrangeArenaStartScreen", &DebugCanvasLines::ReArrangeArenaStartScreen},
        {"ReArrangeArenaPickFighters", &DebugCanvasLines::ReArrangeArenaPickFighters},
        {"ReArrangeArenaSearching", &DebugCanvasLines::ReArrangeArenaSearching},
        {"ReArrangeArenaLightningBottomSnaps", &DebugCanvasLines::ReArrangeArenaLightningBottomSnaps},
        {"ReArrangeArenaLightningBolt", &DebugCanvasLines::ReArrangeArenaLightningBolt},
        {"ReArrangeArenaUsernames", &DebugCanvasLines::ReArrangeArenaUsernames},
        {"ReArrangeArenaAllies", &DebugCanvasLines::ReArrangeArenaAllies},
        {"ReArrangeArenaDecisionSection", &DebugCanvasLines::ReArrangeArenaDecisionSection},
        {"ReArrange3DBattleCamHeight", &DebugCanvasLines::ReArrange3DBattleCamHeight},
        {"ReArrangeArenaRoundOverButtons", &DebugCanvasLines::ReArrangeArenaRoundOverButtons},
        {"ReArrangeMenuTop", &DebugCanvasLines::ReArrangeMenuTop},
        {"ReArrangeShuffleButton", &DebugCanvasLines::ReArrangeShuffleButton},
        {"ReArrageSortAndSearch", &DebugCanvasLines::ReArrageSortAndSearch},
        {"ReArrangeHeader", &DebugCanvasLines::ReArrangeHeader},
        {"ReArrangeStars", &DebugCanvasLines::ReArrangeStars},
        {"ReArrangeBreederGraphics", &DebugCanvasLines::ReArrangeBreederGraphics},
        {"ReArrangeArenaBackground", &DebugCanvasLines::ReArrangeArenaBackground},
    };
    for (const auto& [name, routine] : kBuiltIn) {
        SetReArranger(name, [this, routine = routine] { (this->*routine)(); });
    }
}

// ------------------------------------------------------------ placement helpers

void DebugCanvasLines::PhoneReset(engine::GameObject& object,
                                  void (DebugCanvasLines::*place)(engine::GameObject&) const) const {
    const glm::vec3 at = object.transform().localPosition();
    object.transform().SetLocalPosition({0, at.y, 0});
    (this->*place)(object);
    object.transform().SetLocalScale({1, 1, 1});
}

void DebugCanvasLines::SideColumn(engine::GameObject& object, float y) {
    const float scale = Utils::GetButtonsScale();
    object.transform().SetLocalPosition({Utils::GetButtonsX(), y, 0});
    object.transform().SetLocalScale({scale, scale, scale});
}

void DebugCanvasLines::PlaceBackButton() const {
    if (engine::GameObject* back = Menu().generic_back_to_menu_button.get()) CenterBetweenBottomAndMiddle(*back);
}

// ------------------------------------------------------------ menus

void DebugCanvasLines::ReArrangeMenuBottom() {
    const MenuController& menu = Menu();
    const bool side = Utils::is_tablet();
    if (engine::GameObject* clock = menu.menu_time_and_cogs.get()) {
        side ? SideColumn(*clock, Utils::GetMenuCountdownY())
             : PhoneReset(*clock, &DebugCanvasLines::CenterBetweenBottomAndMiddle);
    }
    if (engine::GameObject* buttons = menu.menu_bottom.get()) {
        side ? SideColumn(*buttons, Utils::GetMenuCentralButtonsY())
             : PhoneReset(*buttons, &DebugCanvasLines::CenterBetweenMiddleAndTop);
    }
}

void DebugCanvasLines::ReArrangeMenuTop() {
    if (engine::GameObject* top = Menu().menu_top.get()) PlaceX(*top, Utils::is_tablet());
}

void DebugCanvasLines::ReArrangeMoreStuff() {
    PlaceBackButton();
    if (engine::GameObject* window = Window("More Stuff - Center")) CenterBetweenMiddleAndTop(*window);
}

void DebugCanvasLines::ReArrangeRewards() {
    PlaceBackButton();
    if (engine::GameObject* window = Window("Rewards - Main")) CenterBetweenMiddleAndTop(*window);
    if (engine::GameObject* window = Window("Rewards - Bottom Right")) StickToBottomRight(*window);
}

void DebugCanvasLines::ReArrangePopup() {
    const PopupController& popups = Bound<PopupController>("PopupController");
    if (engine::GameObject* body = popups.popup_sub_obj.get()) {
        SetAnchoredY(*body, (PercentageToY(screenPercentageBottom) + PercentageToY(100)) * 0.5f);
    }
}

void DebugCanvasLines::ReArrangeCreateUsernameScreen() {
    if (engine::GameObject* window = Window("Arena - New Username")) CenterBetweenMiddleAndTop(*window);
    if (engine::GameObject* window = Window("Arena - New Username Buttons")) CenterBetweenBottomAndMiddle(*window);
}

void DebugCanvasLines::ReArrangeJournalScreen() {
    PlaceBackButton();
    engine::GameObject* window = Window("Journal - Center");
    if (!window) return;
    StickToTop(*window);
    const float d = screenPercentageTop - screenPercentageMiddle;
    const float bg_height = d * 25 - 208.5f;
    if (engine::GameObject* bg = Child(window, "BG")) {
        if (engine::RectTransform* rect = bg->rectTransform()) rect->SetAnchoredPosition({0, d * -12.5f - 74.25f});
        SetHeight(bg, bg_height);
        SetHeight(Child(bg, "Scroll Mask"), bg_height - 84);
    }
}

void DebugCanvasLines::ReArrangeAchievementsScreen() {
    PlaceBackButton();
    engine::GameObject* window = Window("Achievements - Center");
    if (!window) return;
    StickToTop(*window);
    const float d = screenPercentageTop - screenPercentageMiddle;
    engine::GameObject* bg = Child(window, "BG");
    if (!bg) return;
    const float hb = d * 24.875f - 53.0125f;
    if (engine::RectTransform* rect = bg->rectTransform()) rect->SetAnchoredPosition({0, d * -12.375f - 16.7375f});
    SetHeight(bg, hb);
    engine::GameObject* mask = Child(bg, "Scroll Mask");
    SetHeight(mask, hb - 79);
    ScrollRegion* list = window->GetComponentInChildren<ScrollRegion>(true);
    if (!list || !mask) return;
    const float b = Height(*mask) - 30;
    list->ChangeScrollBarHeight(b);
    if (list->skippers_parent) {
        list->skippers_parent->transform().SetLocalScale({1, b * 0.0007537688442211061f + 0.03899497487437076f, 1});
    }
}

// ------------------------------------------------------------ the combining screen and the saved creatures

void DebugCanvasLines::ReArrangeBreederNextButton() {
    const bool side = Utils::is_tablet();
    if (engine::GameObject* window = Window("Breed - Next w back")) {
        side ? SideColumn(*window, -1120) : PhoneReset(*window, &DebugCanvasLines::CenterBetweenBottomAndMiddle);
    }
    if (engine::GameObject* window = Window("Breed - Next")) {
        side ? PlaceX(*window, true) : PhoneReset(*window, &DebugCanvasLines::CenterBetweenBottomAndMiddle);
    }
}

void DebugCanvasLines::ReArrangeBreederButtons() {
    BreedControl& breed = *BreedControl::Instance;
    engine::GameObject* grid = breed.breed_buttons_parent.get();
    if (!grid) return;
    float span = screenPercentageTop - screenPercentageMiddle;
    const bool side_states = In(breed.breeder_state, {breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom,
                                                    breeder_state_t::saved_animals_view_});
    if (Utils::is_tablet() && side_states) {
        SideColumn(*grid, Utils::GetBreedButtonsY());
        span = 23;
    } else {
        PhoneReset(*grid, &DebugCanvasLines::CenterBetweenMiddleAndTop);
    }
    const float m = span / 27 * 680;
    SetHeight(breed.breed_buttons_mask.get(), m);
    if (breed.mask_fade_lower) {
        engine::GameObject& strip = breed.mask_fade_lower->gameObject();
        SetAnchoredY(strip, Height(strip) * 0.5f - m * 0.5f);
    }
    if (breed.mask_fade_upper) {
        engine::GameObject& strip = breed.mask_fade_upper->gameObject();
        SetAnchoredY(strip, m * 0.5f - Height(strip) * 0.5f);
    }
    breed.SetScrollFaders(1);
}

void DebugCanvasLines::ReArrangeCreateMoreButtons() {
    if (engine::GameObject* buttons = Hub().create_more_bottom_buttons.get()) {
        Utils::is_tablet() ? SideColumn(*buttons, -1114)
                           : PhoneReset(*buttons, &DebugCanvasLines::CenterBetweenBottomAndMiddle);
    }
}

void DebugCanvasLines::ReArrangeInfoBar() {
    MainController& hub = Hub();
    BreedControl& breed = *BreedControl::Instance;
    engine::GameObject* bar = hub.infobar.get();
    if (!bar) return;
    float h = (screenPercentageTop - screenPercentageMiddle - 24.5f) * 24.8f + 550;
    if (Utils::is_tablet() && In(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
        SideColumn(*bar, Utils::GetInfoBarY());
        h = 512.8f;
    } else {
        PhoneReset(*bar, &DebugCanvasLines::CenterBetweenMiddleAndTop);
    }
    hub.infobar_bg_max_height_ = h;
    // The panel's own height animation owns the background's height while it runs.
    const auto* infobar = AnimationCommandsInfobar::Instance.get();
    if (infobar && infobar->animating_info_bar_height) return;
    SetHeight(hub.infobar_bg.get(), h);
    if (ScrollRegion* list = bar->GetComponentInChildren<ScrollRegion>(true)) {
        list->ChangeScrollBarHeight(h - 95);
        if (list->skippers_parent) {
            list->skippers_parent->transform().SetLocalScale(
                {1, (h - 95) * 0.0017469879518072291f - 0.010722891566265158f, 1});
        }
    }
}

void DebugCanvasLines::ReArrangeViewDetails() {
    if (engine::GameObject* window = Window("Saved - View Details")) {
        Utils::is_tablet() ? SideColumn(*window, -1117) : PhoneReset(*window, &DebugCanvasLines::CenterBetweenBottomAndMiddle);
    }
}

void DebugCanvasLines::ReArrangeDeleteEtc() {
    if (engine::GameObject* window = Window("Saved - Delete Etc")) {
        Utils::is_tablet() ? SideColumn(*window, -1117) : PhoneReset(*window, &DebugCanvasLines::CenterBetweenBottomAndMiddle);
    }
}

void DebugCanvasLines::ReArrangeNoneSaved() {
    if (engine::GameObject* window = Window("Saved - None Saved")) {
        Utils::is_tablet() ? SideColumn(*window, Utils::GetBreedButtonsY())
                           : PhoneReset(*window, &DebugCanvasLines::CenterBetweenMiddleAndTop);
    }
}

void DebugCanvasLines::ReArrangeShuffleButton() {
    if (engine::GameObject* window = Window("Breed - Shuffle Button")) {
        Utils::is_tablet() ? SideColumn(*window, Utils::GetShuffleButtonsY()) : AtOrigin(*window);
    }
}

void DebugCanvasLines::ReArrageSortAndSearch() {
    engine::GameObject* window = Window("Saved - Sort By");
    if (!window) return;
    if (Utils::is_tablet() && BreedControl::Instance->breeder_state == breeder_state_t::saved_animals_view_) {
        SideColumn(*window, Utils::GetSortAndSearchY());
    } else {
        AtOrigin(*window);
    }
}

void DebugCanvasLines::ReArrangeHeader() {
    BreedControl& breed = *BreedControl::Instance;
    engine::GameObject* plate = breed.animal_name ? breed.animal_name->gameObject().parent() : nullptr;
    if (!plate) return;
    PlaceX(*plate, Utils::is_tablet() && In(breed.breeder_state, {breeder_state_t::saved_animals_view_,
                                                                 breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom,
                                                                 breeder_state_t::fuse, breeder_state_t::show_results}));
}

void DebugCanvasLines::ReArrangeStars() {
    BreedControl& breed = *BreedControl::Instance;
    const AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    engine::GameObject* stars = reveal ? reveal->stars_parent.get() : nullptr;
    if (!stars) return;
    if (Utils::is_tablet() && In(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
        SideColumn(*stars, Utils::GetStarsY());
    } else {
        AtOrigin(*stars);
    }
}

void DebugCanvasLines::ReArrangeBreederGraphics() {
    BreedControl& breed = *BreedControl::Instance;
    AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    if (!reveal) return;
    const auto* menu = MenuController::Instance.get();
    const bool big = (menu && menu->menu_open) ||
                     In(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results,
                                            breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom});
    engine::Transform& graphics = reveal->transform();
    if (Utils::is_tablet() && big) {
        graphics.SetLocalPosition({Utils::GetVideoPlayerX(), -392, 0});
        graphics.SetLocalScale({2, 2, 2});
    } else {
        graphics.SetLocalPosition({0, 351, 0});
        graphics.SetLocalScale({1, 1, 1});
    }
}

// ------------------------------------------------------------ friends, trade and the arena

void DebugCanvasLines::ReArrangeWifiConnect() {
    PlaceBackButton();
    if (engine::GameObject* window = Window("Friends - Join List")) CenterBetweenMiddleAndTop(*window);
}

void DebugCanvasLines::ReArrangeTradeStartScreen() {
    PlaceBackButton();
    if (engine::GameObject* window = Window("Trade - Center")) CenterBetweenMiddleAndTop(*window);
}

void DebugCanvasLines::ReArrangeTradePickAnimals() {
    if (engine::GameObject* window = Window("Trade - Animal Pick Buttons")) CenterBetweenBottomAndMiddle(*window);
}

void DebugCanvasLines::ReArrangeArenaStartScreen() {
    PlaceBackButton();
    if (engine::GameObject* window = Window("Arena - Center")) CenterBetweenMiddleAndTop(*window);
}

void DebugCanvasLines::ReArrangeArenaPickFighters() {
    if (engine::GameObject* window = Window("Arena - Fighter Pick Buttons")) CenterBetweenBottomAndMiddle(*window);
}

void DebugCanvasLines::ReArrangeArenaSearching() {
    if (engine::GameObject* window = Window("Arena - Searching For Match")) StickToMiddle(*window);
}

void DebugCanvasLines::ReArrangeArenaLightningBottomSnaps() {
    if (engine::GameObject* window = Window("Arena - Snap Lightning Bottom Right")) StickToBottomRight(*window);
    if (engine::GameObject* window = Window("Arena - Snap Lightning Bottom Left")) StickToBottomLeft(*window);
}

void DebugCanvasLines::ReArrangeArenaLightningBolt() {
    if (engine::GameObject* window = Window("Arena - Lightning")) StickToMiddle(*window);
}

void DebugCanvasLines::ReArrangeArenaUsernames() {
    engine::GameObject* window = Window("Arena - Usernames");
    auto* arrows = window ? window->GetComponent<ArenaUsernamesAnimation>() : nullptr;
    if (!arrows) return;
    const float lift = 69.2f - screenPercentageMiddle - 10.82f;
    arrows->upper_start_y = 727;
    arrows->upper_end_y = 1188;
    arrows->lower_start_y = lift * -41.25f - 533;
    arrows->lower_end_y = lift * -50 - 660;
    arrows->UpdateArrows();
}

void DebugCanvasLines::ReArrangeArenaAllies() {
    const BattleController* battle = BattleController::Instance.get();
    if (!battle || !battle->allies_are_dumped_into_battle_arena) return;
    const float y0 = (screenPercentageBottom - 8.75f) * 9.125f - 200;
    for (size_t i = 0; i < battle->allies.size() && i < 3; ++i) {
        if (const Ally* ally = battle->allies[i].get()) SetLocalY(&ally->gameObject(), i == 1 ? y0 - 17 : y0);
    }
}

void DebugCanvasLines::ReArrangeArenaDecisionSection() {
    engine::GameObject* window = Window("Arena - Decision Section");
    if (!window) return;
    const float lift = screenPercentageBottom - 8.75f;
    SetLocalY(Child(window, "Pick your animal"), lift * 24.625f - 43);
    SetLocalY(Child(window, "Pick a move"), lift * 25.125f - 595);
}

void DebugCanvasLines::ReArrange3DBattleCamHeight() {
    Battle3DController* stage = Battle3DController::Instance.get();
    if (!stage) return;
    stage->shift_y_height = Utils::is_tablet() ? 0.0f : (screenPercentageBottom - 8.75f) * -0.01875f - 0.35f;
}

void DebugCanvasLines::ReArrangeArenaRoundOverButtons() {
    if (engine::GameObject* window = Window("Arena - Round Over Bottom Buttons")) StickToBottom(*window);
}

void DebugCanvasLines::ReArrangeArenaBackground() {
    engine::GameObject* canvas = Child(Window("Battle - 3D Elements"), "BackgroundCanvas");
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    if (!rect) return;
    const float width = rect->rect().width;
    const float height = rect->rect().height;
    float s = width > 0 ? width : 0.0f;
    if (height > s) s = height;
    if (engine::GameObject* gradient = canvas->Find("Gradient")) {
        if (engine::RectTransform* image = gradient->rectTransform()) {
            image->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, s);
            image->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, s);
        }
    }
}

}  // namespace zorbel
