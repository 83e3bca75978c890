// The arena stats popup: page 1 the six battle stats of the creature on show,
// page 2 its four moves, each in a box sized to its text. A box's text must
// be laid out before its box can be sized, so the boxes are built one a
// frame and the page laid out once all four are known.
#include "battle/rules/MoveText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Numbers.h"
#include "engine/ui/RichText.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/LogError.h"
#include "framework/MoveBoxLayout.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <array>
#include <utility>

namespace zorbel {
namespace {

// Shows one creature's battle stats in a window with two pages, kept as two folders of which one
// is active at a time. ShowBattleStats stores the creature in battle_stats_creature_ and opens the
// window, and both pages read from there. Page 1 fills fixed labels at once, while page 2 starts a
// coroutine, held in move_descriptors_, that creates, measures and places the move boxes over
// several frames. Both pages stop that coroutine before destroying the boxes it works on. The
// asset contract at the end lists the objects these lookups expect.
constexpr const char* kWindow = "Popup - Arena Stats";

// The key is both the name of the value in CreatureStats and the text handed to Translated; the
// row names the object under folder-1/stats that shows it.
struct BattleStat {
    const char* key;
    const char* row;
};

constexpr std::array<BattleStat, 6> kBattleStats = {{
    {"Vitality", "stat-vitality"},
    {"Attack", "stat-attack"},
    {"Defense", "stat-defense"},
    {"Accuracy", "stat-accuracy"},
    {"Dodge", "stat-dodge"},
    {"Luck", "stat-luck"},
}};

// Looks the window up afresh on each call and gives null when there is no WindowControl or no such
// window, which is how the coroutine notices after a wait that the window has gone.
engine::GameObject* Window() {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(kWindow).get() : nullptr;
}

engine::Text* TextAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

void SetActive(engine::GameObject* root, std::string_view path, bool active) {
    if (engine::GameObject* object = root ? root->Find(path) : nullptr) object->SetActive(active);
}

std::string CreatureValue(const CreatureStats& creature, const std::string& key) { return creature.Get(key, "???"); }

// The box text of move `index`: its name in bold over its description. The
// texts come from the content host, so their tags are shown as written.
std::string MoveBoxText(const CreatureStats& creature, int index) {
    std::string name = "???";
    std::string description;
    // Keys count from 0 and boxes from 1, so index 2 reads "Move2" and its text goes into the box
    // named "move3".
    const std::string key = "Move" + std::to_string(index);
    auto move = ParseMoveText(CreatureValue(creature, key));
    if (!move) {
        LogError("ERROR: " + key + " of the creature on show cannot be read: " + move.error().message);
    } else {
        // Escaping has to come before the size and bold tags are wrapped round the text; done on
        // the finished string, it would show those tags too.
        if (const std::string* found = (*move)->Find("Name")) name = engine::EscapeRichText(*found);
        if (const std::string* found = (*move)->Find("Description")) description = engine::EscapeRichText(*found);
    }
    std::string title = name;
    if (index == 2) title = Translated("Special Ability") + ": " + name;
    if (index == 3) title = Translated("Ultra Ability") + ": " + name;
    return "<size=50><b>" + title + "</b></size>\n<i>" + description + "</i>";
}

}  // namespace

// Levels fall into bands of 1 to 3, 4 to 6, 7 to 9, and 10 alone. Anything outside 1 to 10 gets
// opaque black, which page 1 uses for an unreadable value by passing 0.
engine::Color PopupController::StatsCol(int32_t level) {
    constexpr float k = 1.0f / 255;
    if (level >= 1 && level <= 3) return {255 * k, 244 * k, 36 * k, 1};
    if (level >= 4 && level <= 6) return {164 * k, 255 * k, 36 * k, 1};
    if (level >= 7 && level <= 9) return {0, 255 * k, 115 * k, 1};
    if (level == 10) return {0, 255 * k, 242 * k, 1};
    return {0, 0, 0, 1};
}

void PopupController::ShowBattleStats(CreatureStats creature) {
    battle_stats_creature_ = std::move(creature);
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    OpenWindowPopup(popup::battle_stats, 0, kWindow);
    ShowBattleStatsPage1();
}

namespace {

// Each name is searched for repeatedly, so duplicates go too. The inner loop ends only when Find
// stops returning the name, so it relies on Destroy taking a box out of the folder at once.
void DestroyMoveBoxes(engine::GameObject& window) {
    engine::GameObject* folder = window.Find("folder-2");
    if (folder == nullptr) return;
    for (const char* box : {"move1", "move2", "move3", "move4"}) {
        while (engine::GameObject* made = folder->Find(box)) engine::Destroy(*made);
    }
}

}  // namespace

void PopupController::StopMoveDescriptors() {
    StopRoutine(move_descriptors_);
    move_descriptors_ = {};
}

void PopupController::ShowBattleStatsPage1() {
    // A build of page 2 still going would finish boxes this page destroys.
    StopMoveDescriptors();
    engine::GameObject* window = Window();
    if (window == nullptr) return;
    DestroyMoveBoxes(*window);
    SetActive(window, "folder-1", true);
    SetActive(window, "folder-2", false);
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    if (engine::Text* header = TextAt(window, "folder-1/Header Text")) {
        header->SetText(Translated("ARENA STATS"));
        header->color = scheme.battle_stats_header_col;
    }
    if (engine::Text* next = TextAt(window, "folder-1/bottom buttons/next page/text")) next->SetText(Translated("NEXT PAGE") + " >");
    for (const BattleStat& stat : kBattleStats) {
        const std::string value = CreatureValue(battle_stats_creature_, stat.key);
        const std::optional<int32_t> number = engine::ParseInt32(value);
        if (!number) LogError(std::string("ERROR: the creature's ") + stat.key + " is not a whole number: \"" + value + "\"");
        engine::Text* label = TextAt(window, std::string("folder-1/stats/") + stat.row + "/Text Label");
        if (label == nullptr) continue;
        // Only the stat's name sits inside the white tag; the number takes label->color. An Attack
        // of "7" gives a white "Attack: " and a 7 in the colour for 7 to 9, while "12" is shown in
        // black.
        label->SetText("<color=#ffffff>" + Translated(stat.key) + ": </color>" + (number ? std::to_string(*number) : "?"));
        label->color = StatsCol(number.value_or(0));
    }
    // The height is set on each visit, because page 2 leaves the popup at the height its own
    // layout worked out.
    DrawPopupHeight(1000);
}

void PopupController::ShowBattleStatsPage2() {
    engine::GameObject* window = Window();
    if (window == nullptr) return;
    SetActive(window, "folder-1", false);
    SetActive(window, "folder-2", true);
    if (engine::Text* header = TextAt(window, "folder-2/Header Text")) header->SetText(Translated("ARENA MOVES"));
    if (engine::Text* prev = TextAt(window, "folder-2/bottom buttons/prev page/text")) prev->SetText("< " + Translated("PREV PAGE"));
    // Entering page 2 again starts the boxes afresh: the ones of a build cut short go.
    StopMoveDescriptors();
    DestroyMoveBoxes(*window);
    // This must follow the clean-up: the new boxes take the same names, so DestroyMoveBoxes would
    // remove them as well.
    move_descriptors_ = StartRoutine(DrawMoveDescriptors());
}

namespace {

engine::GameObject* CreateMoveBox(const engine::GameObject& box_template, engine::GameObject& folder, int index,
                                  const std::string& text) {
    engine::GameObject& box = engine::Instantiate(box_template, &folder);
    box.SetName("move" + std::to_string(index + 1));
    box.SetActive(true);
    box.transform().SetLocalPosition({0, 0, 0});
    // This is the identity rotation, as glm takes w first. With position and scale set outright
    // too, none of the template's own placement carries over.
    box.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    box.transform().SetLocalScale({1, 1, 1});
    if (engine::Text* label = TextAt(&box, "text")) {
        label->SetText(text);
        label->color = ColorSchemeControl::Current().popup_body_text;
    }
    return &box;
}

// The height is that of the text as rendered, so a frame has to pass after SetText before it can
// be used. An empty reference or a box without a text counts as 0.
float TextHeight(const engine::Ref<engine::GameObject>& box) {
    engine::Text* label = box ? TextAt(box.get(), "text") : nullptr;
    return label ? label->renderedHeight() : 0;
}

}  // namespace

// Creates a box, waits for the end of the frame, sizes it and creates the next, then places all
// four together after the fourth wait. Until then they lie on top of each other at the folder's
// origin, and the popup keeps its earlier height.
engine::Routine PopupController::DrawMoveDescriptors() {
    engine::GameObject* window = Window();
    engine::GameObject* folder = window ? window->Find("folder-2") : nullptr;
    if (folder == nullptr || !move_descriptor_template) co_return;
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i) texts[static_cast<size_t>(i)] = MoveBoxText(battle_stats_creature_, i);

    const auto finish = [this](const engine::Ref<engine::GameObject>& box) {
        engine::GameObject* bg = box ? box->Find("bg") : nullptr;
        auto* image = bg ? bg->GetComponent<engine::Image>() : nullptr;
        if (image == nullptr) return;
        // Only the height follows the text: one 120 high gets a background of 120 plus
        // move_box_border_extra_h, at the fixed width.
        image->rectTransform().SetSizeDelta({move_box_width, TextHeight(box) + move_box_border_extra_h});
        const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
        if (scheme.popup_header_bg_style == ColorSchemeTemplate::popup_header_bg_style_t::outline) image->sprite = spr_rounded_rect_outline;
        if (scheme.popup_header_bg_style == ColorSchemeTemplate::popup_header_bg_style_t::filled) image->sprite = spr_rounded_rect_filled;
        image->color = scheme.battle_stats_bg_col;
    };

    std::array<engine::Ref<engine::GameObject>, 4> boxes;
    boxes[0] = CreateMoveBox(*move_descriptor_template, *folder, 0, texts[0]);
    co_await engine::EndOfFrame();
    for (size_t k = 1; k < boxes.size(); ++k) {
        // The window may have closed during the wait, so it is looked up again before anything in
        // it is touched.
        if (Window() == nullptr) co_return;
        finish(boxes[k - 1]);
        boxes[k] = CreateMoveBox(*move_descriptor_template, *folder, static_cast<int>(k), texts[k]);
        co_await engine::EndOfFrame();
    }
    if (Window() == nullptr) co_return;
    // Each pass of the loop sizes the box made before its own, which leaves the last one for this
    // call.
    finish(boxes[3]);

    // These are bare text heights, without the border allowance that finish adds to the
    // backgrounds.
    const MoveBoxLayout layout =
        LayOutMoveBoxes({TextHeight(boxes[0]), TextHeight(boxes[1]), TextHeight(boxes[2]), TextHeight(boxes[3])});
    for (size_t k = 0; k < boxes.size(); ++k) {
        if (boxes[k]) boxes[k]->transform().SetLocalPosition({0, layout.box_y[k], 0});
    }
    if (engine::GameObject* header = folder->Find("Header Text")) header->transform().SetLocalPosition({0, layout.header_y, 0});
    if (engine::GameObject* buttons = folder->Find("bottom buttons")) buttons->transform().SetLocalPosition({0, layout.buttons_y, 0});
    DrawPopupHeight(layout.popup_height);
}

// The arena stats' window and the move box it copies.
ZORBEL_ASSET_CONTRACT(ArenaStats) {
    const PopupController& popups = *PopupController::Instance;
    contract.Reference("PopupController.move_descriptor_template", popups.move_descriptor_template);
    contract.Reference("PopupController.spr_rounded_rect_outline", popups.spr_rounded_rect_outline);
    contract.Reference("PopupController.spr_rounded_rect_filled", popups.spr_rounded_rect_filled);
    // The code above skips a missing "bg" or "text" without logging it, so these names must change
    // together with its lookups.
    contract.Object("the move box", popups.move_descriptor_template.get(), {.children = {{"bg", "Image"}, {"text", "Text"}}});
    AssetContract::Lookups page;
    for (const char* folder : {"folder-1", "folder-2"}) page.children.push_back({std::string(folder) + "/Header Text", "Text"});
    page.children.push_back({"folder-1/bottom buttons/next page/text", "Text"});
    page.children.push_back({"folder-2/bottom buttons/prev page/text", "Text"});
    for (const BattleStat& stat : kBattleStats) page.children.push_back({std::string("folder-1/stats/") + stat.row + "/Text Label", "Text"});
    contract.Window(kWindow, page);
}

}  // namespace zorbel
