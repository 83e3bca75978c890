// What golden, diamond and iridescent creatures are: the feature popup, the
// rarity table and the congratulation on finding one.
#include "battle/rules/ShinyKind.h"
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "framework/AssetContract.h"
#include "framework/ColorSchemeControl.h"
#include "framework/PopupController.h"
#include "framework/ShinyLook.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <array>
#include <utility>

namespace zorbel {
namespace {

// The digits that replace the sample number in translated phrases. A star_bonus of 6 turns "+3
// stars" into "+6 stars".
std::string BonusText(const ShinyKind& kind) { return std::to_string(kind.star_bonus); }
// The most stars at which the kind is found at its best odds (1 in 20, 50, 200).
int32_t BaseStars(const ShinyKind& kind) { return kind.odds.from_stars - 1 + kind.star_bonus; }

// Null covers both a missing child and a child without a Text component, so callers have a single
// pointer to test.
engine::Text* TextAt(engine::GameObject& window, std::string_view path) {
    engine::GameObject* object = window.Find(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// A path that finds no label is skipped without a word. The asset contract at the end of the file
// lists the paths these popups count on, so a renamed child shows up there and not here.
void SetText(engine::GameObject& window, std::string_view path, const std::string& text, engine::Color color) {
    if (engine::Text* label = TextAt(window, path)) {
        label->SetText(text);
        label->color = color;
    }
}

void SetImageColor(engine::GameObject& window, std::string_view path, engine::Color color) {
    engine::GameObject* object = window.Find(path);
    if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->color = color;
}

}  // namespace

// The header is drawn before the null test, so the popup still gets its title when its window
// could not be opened. All that follows writes into the window's own children.
void PopupController::ShowShinyPopup() {
    engine::GameObject* window = OpenWindowPopup(popup::shiny, 2000, "Popup - Shiny");
    ShowHeader(engine::ToUpper(TranslatedShiny("NEW FEATURE")), col_game_blue);
    if (window == nullptr) return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    SetText(*window, "you can now find", TranslatedShiny("You can now find:"), scheme.popup_body_text);
    // One block per kind. The kind's word is also the name of its folder in the window, so
    // changing a word means renaming the child objects with it.
    for (const ShinyKind& kind : ShinyKinds()) {
        const std::string name(kind.word);
        // These are the odds at the top of the best band. If from_stars were 7 and star_bonus 3,
        // BaseStars would give 7 - 1 + 3 = 9.
        const std::string odds = GetOddsString(name, BaseStars(kind), true);
        const std::string percent = std::to_string(kind.battle_percent);
        // The English phrases carry sample figures, and the real ones are put in after
        // translation. A translation must therefore keep "ODDS", "3" and "50" as they stand, or
        // the sample figure stays on screen. Each phrase is filled in before they are joined, so
        // one replacement can't touch the figures of another.
        const std::string text = "<b>" + TranslatedShiny(std::string(kind.plural_name)) + "</b>\n" +
                                 engine::ReplacedAll(TranslatedShiny("Chance to find: ODDS"), "ODDS", odds) + "\n" +
                                 engine::ReplacedAll(TranslatedShiny("+3 stars"), "3", BonusText(kind)) + "\n" +
                                 engine::ReplacedAll(TranslatedShiny("+50% Arena Power"), "50", percent);
        SetText(*window, name + "/text", text, scheme.popup_body_text);
        SetImageColor(*window, name + "/img", scheme.battle_stats_bg_col);
    }
    // The two bottom buttons only get their words here. Their colours stay as the window has them.
    if (engine::Text* label = TextAt(*window, "bottom buttons/full rarity table/text")) {
        label->SetText(TranslatedShiny("FULL RARITY TABLE"));
    }
    if (engine::Text* label = TextAt(*window, "bottom buttons/go back/text")) label->SetText(Translated("CLOSE"));
}

// Lists, for each kind, how its stars relate to normal stars and the odds at ten steps: one row
// for the base count and everything below it, then one for each of the next nine counts.
void PopupController::ShowRarityTablePopup() {
    engine::GameObject* window = OpenWindowPopup(popup::rarity_table, 1950, "Popup - Rarity Table");
    ShowHeader(engine::ToUpper(TranslatedShiny("FULL RARITY TABLE")), col_game_lt_grey);
    ShowOkayButton("OKAY");
    if (window == nullptr) return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    SetImageColor(*window, "bg", scheme.rarity_table_bg);
    for (const ShinyKind& kind : ShinyKinds()) {
        const std::string name(kind.word);
        const int32_t base = BaseStars(kind);
        const std::string folder = "scroll-mask/scroll_obj/" + name + "/";
        SetText(*window, folder + "main_text",
                "<b>" + TranslatedShiny(std::string(kind.plural_name)) + "</b>\n= " +
                    engine::ReplacedAll(TranslatedShiny("Normal stars + 3"), "3", BonusText(kind)),
                scheme.popup_body_text);
        // Only the label goes through the replacement and the odds are appended afterwards. A 9
        // inside the odds is thus left alone.
        std::string rows = engine::ReplacedAll(TranslatedShiny("9 stars (or fewer)"), "9", std::to_string(base)) + " = " +
                           GetOddsString(name, base, false);
        // With a base of 9 this adds the rows for 10 to 18 stars. Each count is passed to
        // GetOddsString again, as the odds past the base belong to that exact count.
        for (int32_t stars = base + 1; stars <= base + 9; ++stars) {
            rows += "\n" + engine::ReplacedAll(TranslatedShiny("10 stars"), "10", std::to_string(stars)) + " = " +
                    GetOddsString(name, stars, false);
        }
        SetText(*window, folder + "lower_text", rows, scheme.popup_body_text);
    }
}

// Fills one sentence with the star count, the kind and the odds of this very find, then shows the
// creature's picture with the kind's material on it.
void PopupController::ShowShinyCongratsPopup(const std::string& shiny_str, int32_t stars,
                                             std::shared_ptr<const engine::Sprite> picture) {
    engine::GameObject* window = OpenWindowPopup(popup::shiny_congrats, 1500, "Popup - Shiny Congrats");
    ShowHeader(engine::ToUpper(TranslatedShiny("SPECIAL ANIMAL")), col_game_lt_grey);
    ShowOkayButton("OKAY");
    const ShinyKind& kind = ShinyKindOf(shiny_str);
    const std::string odds = GetOddsString(shiny_str, stars, false);
    // The star count first: the odds text may hold a "12" of its own.
    std::string text = TranslatedShiny("Congrats, you found a 12-star TYPE! The odds of finding this was ODDS");
    text = engine::ReplacedAll(std::move(text), "12", std::to_string(stars));
    // For a string that is no shiny kind, TYPE is replaced by nothing, and the name from the kind
    // looked up above is not used.
    const std::string type = IsShiny(shiny_str) ? "<b>" + TranslatedShiny(std::string(kind.name)) + "</b>" : "";
    text = engine::ReplacedAll(std::move(text), "TYPE", type);
    text = engine::ReplacedAll(std::move(text), "ODDS", odds);
    if (window == nullptr) return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    SetText(*window, "text", text, scheme.popup_body_text);
    SetImageColor(*window, "circle", scheme.battle_stats_bg_col);
    engine::GameObject* dragon = window->Find("circle/dragon");
    if (auto* image = dragon ? dragon->GetComponent<engine::Image>() : nullptr) {
        // The picture is assigned even when it is null, so an image left from an earlier showing
        // doesn't stay.
        image->sprite = std::move(picture);
        const auto shiny = ShinyToMaterial(shiny_str, false);
        // The image gets a copy of the material, so later changes to this image's material can't
        // reach the one the lookup gave. Without a material for the string the image is set back
        // to none.
        image->material = shiny ? std::make_shared<engine::Material>(*shiny) : nullptr;
    }
}

// The three windows of the shiny kinds.
ZORBEL_ASSET_CONTRACT(ShinyPopups) {
    // Names every child the three popups above look up, with the component they expect on it. The
    // lookups skip what they don't find, so a path changed above has to be changed here too.
    AssetContract::Lookups feature{.children = {{"you can now find", "Text"},
                                                {"bottom buttons/full rarity table/text", "Text"},
                                                {"bottom buttons/go back/text", "Text"}}};
    AssetContract::Lookups table{.children = {{"bg", "Image"}}};
    // Built from the same list of kinds as the popups, so a kind added there asks for its own
    // children in both windows.
    for (const ShinyKind& kind : ShinyKinds()) {
        const std::string name(kind.word);
        feature.children.push_back({name + "/text", "Text"});
        feature.children.push_back({name + "/img", "Image"});
        table.children.push_back({"scroll-mask/scroll_obj/" + name + "/main_text", "Text"});
        table.children.push_back({"scroll-mask/scroll_obj/" + name + "/lower_text", "Text"});
    }
    contract.Window("Popup - Shiny", feature);
    contract.Window("Popup - Rarity Table", table);
    contract.Window("Popup - Shiny Congrats", {.children = {{"text", "Text"}, {"circle", "Image"}, {"circle/dragon", "Image"}}});
}

}  // namespace zorbel
