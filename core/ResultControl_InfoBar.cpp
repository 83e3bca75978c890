// The info panel below the creature on show: its sections built from
// result_data (core/InfoPanelText.h) and laid out one per frame, since each
// section's place depends on the measured height of the text above it.
#include "core/ResultControl.h"

#include "battle/rules/BattleShared.h"
#include "core/BreedControl.h"
#include "core/ResultStats.h"
#include "engine/core/World.h"
#include "engine/graphics/Color.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AnimatedXPBar.h"
#include "framework/AssetContract.h"
#include "framework/ColorUtils.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ScrollRegion.h"
#include "framework/ShinyLook.h"
#include "framework/TranslationControl.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace zorbel {

namespace {

// Child paths looked up under the instantiated templates. The InfoPanel contract at the end of
// this file checks the same constants, so a child renamed in the scene needs its constant changed
// here, and the check follows along.
constexpr const char* kSectionText = "Text";
constexpr const char* kSectionBackground = "BG";
constexpr const char* kLevelText = "Text";
constexpr const char* kXpBar = "xp bar";
constexpr const char* kXpBarBackground = "xp bar/bg";

constexpr float kIconX = -350;
constexpr float kSectionSpacing = 50;
constexpr float kIconSpacing = 0;
constexpr float kTextBackgroundPadding = 60;

// The copy gets identity rotation and unit scale, so nothing the template or its new parent
// imposed on those two carries over. It is also switched on, since a template kept inactive would
// otherwise give an invisible copy.
engine::GameObject& InstantiateUnder(const engine::GameObject& original, engine::GameObject& parent) {
    engine::GameObject& made = engine::Instantiate(original, &parent);
    made.SetActive(true);
    made.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    made.transform().SetLocalScale({1, 1, 1});
    return made;
}

void Place(engine::GameObject& object, glm::vec2 position) {
    if (auto* rect = object.rectTransform()) rect->SetAnchoredPosition(position);
}

// Whole units only: a rect 87.9 high counts as 87, and an object without a rect counts as 0, so it
// takes up no room in the column.
float Height(const engine::GameObject& object) {
    const auto* rect = object.rectTransform();
    return rect ? std::trunc(rect->sizeDelta().y) : 0;
}

// Null when either the child or the component on it is missing, so callers need just one test
// before they use the result.
template <typename T>
T* ChildComponent(engine::GameObject& object, const char* path) {
    engine::GameObject* child = object.Find(path);
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

// The strings are separate from the C++ names: renaming a member does not rename its entry here.
// EnableInfobarScroll is registered too, so that it can be reached by name and not only from C++.
void ResultControl::ReflectInfoBar(engine::TypeBuilder<ResultControl>& type) {
    type.Field("infobar", &ResultControl::infobar)
        .Field("infobar_bg", &ResultControl::infobar_bg)
        .Field("infobar_scroll_region", &ResultControl::infobar_scroll_region)
        .Field("info_bar_text_template", &ResultControl::info_bar_text_template)
        .Field("icon_level_bar", &ResultControl::icon_level_bar)
        .Field("icon_special_ability", &ResultControl::icon_special_ability)
        .Field("icon_location", &ResultControl::icon_location)
        .Field("icon_lifespan", &ResultControl::icon_lifespan)
        .Field("icon_temperament", &ResultControl::icon_temperament)
        .Field("icon_preferred_food", &ResultControl::icon_preferred_food)
        .Field("icon_strength", &ResultControl::icon_strength)
        .Field("icon_speed", &ResultControl::icon_speed)
        .Field("icon_intelligence", &ResultControl::icon_intelligence)
        .Field("icon_beauty", &ResultControl::icon_beauty)
        .Field("icon_mystical", &ResultControl::icon_mystical)
        .Method("EnableInfobarScroll", &ResultControl::EnableInfobarScroll);
}

// Clears the old panel at once, builds the new sections' text in the same call, and leaves the
// placing to DrawInfoBarAreaRoutine, which needs a frame for each section. The flag passed in has
// no effect.
void ResultControl::DrawInfoBarArea(bool) {
    // Only the newest drawing places sections.
    StopRoutine(draw_info_bar);
    // An entry is empty when its object is already gone, for instance with its parent, so each one
    // is tested before it is destroyed.
    for (const auto& element : instantiated_info_bar_elements) {
        if (element) engine::Destroy(*element);
    }
    instantiated_info_bar_elements.clear();
    ScrollRegion* region = infobar_scroll_region.get();
    if (region) {
        region->Initialize();
        if (region->nib) {
            if (auto* knob = region->nib->gameObject().GetComponent<engine::Image>()) knob->color = result_color_B;
        }
    }
    // The grey stands in for the subtext colour while there is no PopupController to ask.
    const auto* popups = PopupController::Instance.get();
    const engine::Color subtext = popups ? popups->col_infobar_subtext : engine::Color{0.45f, 0.45f, 0.48f, 1};
    InfoPanelInput input;
    input.stats = &result_data;
    input.hexA = engine::ToHtmlStringRGB(result_color_A);
    input.hexSub = engine::ToHtmlStringRGB(subtext);
    input.saved_grid = ShowsSavedCreatures(BreedControl::Instance->breeder_state);
    input.translate = Translated;
    input.translate_shiny = TranslatedShiny;
    input.odds = [](const std::string& shiny, int32_t stars) { return GetOddsString(shiny, stars, false); };
    input.shiny_percent = [](const std::string& shiny) { return BattleShared::GetShinyPercent(shiny); };
    auto sections = BuildInfoBarSections(input);
    // The old sections are destroyed by now, so a failure leaves an empty panel rather than the
    // previous creature's text.
    if (!sections) {
        LogError("ERROR: the info panel cannot be drawn: " + sections.error().message);
        return;
    }
    // The sections are moved into the routine's own by-value parameter. It goes on reading them
    // over several frames, long after this function's locals have ended, so a reference parameter
    // would dangle.
    draw_info_bar = StartRoutine(DrawInfoBarAreaRoutine(std::move(*sections)));
}

// Walks down the list with y as the top of the next free space, starting at 0 and growing more
// negative. With an icon 80 high and a text 120.6 high, the icon goes to -40, the text to -80, and
// the next section starts at -80 - 120 - 50 = -250.
engine::Routine ResultControl::DrawInfoBarAreaRoutine(std::vector<InfoSection> text_elements) {
    const engine::Ref<ScrollRegion> region_ref = infobar_scroll_region;
    ScrollRegion* region = region_ref.get();
    engine::GameObject* parent = region && region->scroll_parent_ ? &region->scroll_parent_->gameObject() : nullptr;
    if (!parent || !info_bar_text_template) {
        LogError("ERROR: the info panel has no list or no text template");
        co_return;
    }
    // Indexed by the numeric value of InfoIcon, so the order here must follow that enum; a new
    // icon needs its entry at the matching place. A null entry means the section is drawn without
    // an icon.
    const engine::GameObject* icons[] = {
        nullptr,
        icon_level_bar.get(),
        icon_special_ability.get(),
        icon_location.get(),
        icon_lifespan.get(),
        icon_temperament.get(),
        icon_preferred_food.get(),
        icon_strength.get(),
        icon_speed.get(),
        icon_intelligence.get(),
        icon_beauty.get(),
        icon_mystical.get(),
    };
    // The level bar goes with the first section only, and only where it tells something.
    const int32_t level = StatNumber(result_data, "level", 1, true);
    const std::string sort_by = engine::World::Current().prefs().GetString("sort_by", "");
    bool level_bar_wanted = InfoBarShowsLevelBar(BreedControl::Instance->breeder_state == breeder_state_t::show_results, level, sort_by);

    float y = 0;
    for (const auto& [key, text] : text_elements) {
        InfoIcon icon = InfoBarIconFor(key);
        // The first section that asks for the level bar uses up the wish, whether or not the bar
        // is drawn. Any later one falls back to no icon, but its text is still laid out.
        if (icon == InfoIcon::level_bar) {
            if (!level_bar_wanted) icon = InfoIcon::none;
            level_bar_wanted = false;
        }
        if (const engine::GameObject* icon_template = icons[static_cast<size_t>(icon)]) {
            engine::GameObject& made = InstantiateUnder(*icon_template, *parent);
            instantiated_info_bar_elements.emplace_back(&made);
            const float h = Height(made);
            // An icon is positioned by a point half its height below y, while a section is
            // positioned at y itself. At y = -250 an icon 80 high goes to -290, and y moves on to
            // -330.
            Place(made, {kIconX, y - h / 2});
            y -= h + kIconSpacing;
            if (icon == InfoIcon::level_bar) ShowLevelBar(made, level);
        }
        engine::GameObject& section = InstantiateUnder(*info_bar_text_template, *parent);
        // Recorded before the wait below: if a new drawing stops this routine during that frame,
        // DrawInfoBarArea still finds this section in the list and destroys it.
        instantiated_info_bar_elements.emplace_back(&section);
        engine::Ref<engine::Text> label(ChildComponent<engine::Text>(section, kSectionText));
        if (label) label->SetText(text);
        const engine::Ref<engine::GameObject> alive(&section);
        // Measured by the frame's layout pass.
        co_await engine::EndOfFrame();
        // The section or the whole region may have been destroyed during the wait. The plain
        // references and pointers taken before it must not be used until this test has passed.
        if (!alive || !region_ref) co_return;
        // Without a label both sizes are 0, so the section adds nothing but the spacing to the
        // column.
        const float width = label ? label->renderedWidth() : 0;
        const float height = label ? label->renderedHeight() : 0;
        Place(section, {0, y});
        // The text's own rect spans what it shows, so what is on screen is read from inside the panel's mask.
        if (label) label->rectTransform().SetSizeDelta({label->rectTransform().sizeDelta().x, height});
        // The background is sized from the rendered text and set by its middle, relative to the
        // section. A text 400 wide and 120 high gives a background of 460 by 120 at (230, -60), so
        // the padding widens it but adds no height.
        if (engine::GameObject* bg = section.Find(kSectionBackground); bg && bg->rectTransform()) {
            const glm::vec2 size{width + kTextBackgroundPadding, height};
            bg->rectTransform()->SetSizeDelta(size);
            Place(*bg, {size.x / 2, -size.y / 2});
        }
        y -= std::trunc(height) + kSectionSpacing;
    }
    // Adding the spacing back drops the gap after the last section. If y ends at -1000, the
    // content ends at -950 and max_scroll becomes -300 + 950 = 650; a short column gives a
    // negative value. It is set only once every section is placed.
    region->max_scroll = -300 - (y + kSectionSpacing);
}

// Each part is looked up on its own, so a bar that lacks one still shows the others.
void ResultControl::ShowLevelBar(engine::GameObject& bar, int32_t level) {
    if (auto* text = ChildComponent<engine::Text>(bar, kLevelText)) {
        text->SetText("Lvl " + std::to_string(level));
        text->color = result_color_A;
    }
    if (auto* xp = ChildComponent<AnimatedXPBar>(bar, kXpBar)) {
        // The bar's range has to be set before experience is added to it. With "next_exp" 5 and
        // "curr_exp" 3 it starts at 0 of 5 and is then given 3; missing or unreadable values count
        // as 5 and 0.
        xp->SetInitialExp(0, StatNumber(result_data, "next_exp", 5, true));
        xp->AddXp(StatNumber(result_data, "curr_exp", 0, true));
    }
    if (auto* bg = ChildComponent<engine::Image>(bar, kXpBarBackground)) {
        bg->color = ColorUtils::MatchDarkness(result_color_A, {0.53f, 0.53f, 0.53f, 1});
    }
}

// The drawing is stopped first, so it places nothing more in the hidden panel. Sections already
// made stay in instantiated_info_bar_elements until the next DrawInfoBarArea destroys them.
void ResultControl::HideAndResetInfobar() {
    StopRoutine(draw_info_bar);
    if (ScrollRegion* region = infobar_scroll_region.get()) {
        region->DisableScroll();
        region->pressed_nib_skip = false;
    }
    if (infobar) infobar->SetActive(false);
}

void ResultControl::EnableInfobarScroll() {
    if (ScrollRegion* region = infobar_scroll_region.get()) region->set_scroll_enabled(true);
}

// ---------------------------------------------------------------------------
// What the info panel looks up in the shipped scene.

ZORBEL_ASSET_CONTRACT(InfoPanel) {
    // Needs a live ResultControl, as Instance is dereferenced straight away.
    const ResultControl& result = *ResultControl::Instance;
    contract.Reference("ResultControl.infobar_bg", result.infobar_bg);
    contract.Reference("ResultControl.infobar_scroll_region", result.infobar_scroll_region);
    if (const ScrollRegion* region = result.infobar_scroll_region.get()) {
        contract.Reference("the info panel's ScrollRegion.scroll_parent_", region->scroll_parent_);
        contract.Reference("the info panel's ScrollRegion.nib", region->nib);
    }
    contract.Object("the info panel", result.infobar.get(), {.components = {"AnimationCommandsInfobar", "Animation"}});
    contract.Object("ResultControl.info_bar_text_template", result.info_bar_text_template.get(),
                    {.children = {{kSectionText, "Text"}, {kSectionBackground, ""}}});
    contract.Object("ResultControl.icon_level_bar", result.icon_level_bar.get(),
                    {.children = {{kLevelText, "Text"}, {kXpBar, "AnimatedXPBar"}, {kXpBarBackground, "Image"}}});
    // The level bar is not in this table because its children are checked as well, above. The
    // pairs hold pointers to the members, so the references themselves are not copied.
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> icons[] = {
        {"ResultControl.icon_special_ability", &result.icon_special_ability},
        {"ResultControl.icon_location", &result.icon_location},
        {"ResultControl.icon_lifespan", &result.icon_lifespan},
        {"ResultControl.icon_temperament", &result.icon_temperament},
        {"ResultControl.icon_preferred_food", &result.icon_preferred_food},
        {"ResultControl.icon_strength", &result.icon_strength},
        {"ResultControl.icon_speed", &result.icon_speed},
        {"ResultControl.icon_intelligence", &result.icon_intelligence},
        {"ResultControl.icon_beauty", &result.icon_beauty},
        {"ResultControl.icon_mystical", &result.icon_mystical},
    };
    for (const auto& [what, icon] : icons) contract.Reference(what, *icon);
}

}  // namespace zorbel
