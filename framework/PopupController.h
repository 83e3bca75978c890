#pragma once
// The one modal popup over any screen: a message with OK, a yes/no question,
// a "please wait" notice, a message only code can close, and the special
// popups whose content is a window inside the popup. A new popup replaces the
// current one, whose callbacks never run; there is no queue.
//
// Texts passed in are rich text. Text that came from outside the device (a
// friend's name, a downloaded creature name) must go in through
// InsertOutsideText, so a name can never become a tappable link or a tag.
#include "battle/rules/CreatureStats.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class PopupController : public engine::Component {
    ENGINE_COMPONENT(PopupController, engine::Component)

public:
    static inline thread_local engine::Ref<PopupController> Instance;

    enum class popup {
        none = 0,
        processing = 1,
        language = 2,
        settings = 4,
        okay = 5,
        battle_stats = 6,
        journal_hi_res = 7,
        sort_by = 8,
        yes_no = 9,
        reward_initial_info = 10,
        reward_send_receive_ask = 11,
        reward_pick_who = 12,
        reward_loading = 13,
        reward_success = 14,
        reward_unlocked_animal = 15,
        videos = 16,
        update_game = 17,
        shuffle_tokens = 20,
        get_shuffle_tokens = 21,
        enable_notifications = 24,
        shiny = 25,
        rarity_table = 26,
        shiny_congrats = 27,
        debug_window = 28,
    };

    enum class popup_color { undefined = 0, lt_grey = 1, blue = 2, green = 3, red = 4, purple = 5 };

    using Action = std::function<void()>;

    // Space below the body of a popup with buttons, and of one without.
    static constexpr float button_bottom_spacing = 296;
    static constexpr float no_button_bottom_spacing = 110;
    static constexpr float header_spacing = 294;
    static constexpr float update_game_height = 1450;

    // Parts of the popup (scene references).
    engine::Ref<engine::GameObject> popup_obj;
    engine::Ref<engine::GameObject> popup_sub_obj;
    engine::Ref<engine::GameObject> popup_bg;
    engine::Ref<engine::Text> popup_header_text;
    engine::Ref<engine::Text> popup_body_text;
    engine::Ref<engine::GameObject> popup_okay_button;
    engine::Ref<engine::Text> text_okay;
    engine::Ref<engine::GameObject> popup_yesno_buttons;
    engine::Ref<engine::Text> text_yes;
    engine::Ref<engine::Text> text_no;
    engine::Ref<engine::GameObject> popup_transaction_spinner;
    engine::Ref<engine::GameObject> popup_settings_buttons;
    engine::Ref<engine::Text> versions_text;
    // What the colour scheme paints: the dimming layer, the header band, its
    // two sprites (outline and filled) and the settings buttons.
    engine::Ref<engine::Image> black_fade;
    engine::Ref<engine::Image> popup_header_bg;
    std::shared_ptr<const engine::Sprite> spr_header_bg_outline;
    std::shared_ptr<const engine::Sprite> spr_header_bg_filled;
    std::vector<engine::Ref<engine::Image>> settings_buttons;

    // Shared colours other screens read as well.
    engine::Color col_game_blue{0.2f, 0.6f, 0.95f, 1};
    engine::Color col_game_lt_grey{0.55f, 0.55f, 0.6f, 1};
    engine::Color col_game_purple{0.55f, 0.35f, 0.85f, 1};
    // The explanations under the info panel's grades and facts.
    engine::Color col_infobar_subtext{0.45f, 0.45f, 0.48f, 1};

    popup curr_popup = popup::none;
    Action popup_function_yes;
    Action popup_function_no;
    Action popup_function_okay;

    // Openers. Callers pass translated header and body texts.
    void ShowPopupOkay(const std::string& header_text, const std::string& body_text, popup_color header_color,
                       Action on_click_okay, const std::string& okay_text);
    void ShowPopupYesNo(const std::string& header_text, const std::string& body_text, const std::string& yes,
                        const std::string& no, popup_color header_color, Action on_click_yes, Action on_click_no);
    void ShowPopupProcessing(const std::string& header, popup_color header_col);
    void ShowPopupNoEscape(const std::string& header_text, const std::string& body_text, popup_color header_color);
    // The reminder to update the game, with YES opening the store page.
    void ShowPopupUpdateGame();
    // The terms check of start-up; true means no further start-up popup may show.
    bool TryShowTermsAndConditionsOnStartup();

    // --- The game's own popups (PopupController_System.cpp).
    engine::Color col_lang_button_selected{0.2f, 0.6f, 0.95f, 1};
    engine::Color col_lang_button_deselected{1, 1, 1, 1};
    engine::Color col_lang_text_selected{1, 1, 1, 1};
    engine::Color col_lang_text_deselected{0.2f, 0.2f, 0.2f, 1};
    // The debug lock: header taps counted while its notice is up.
    int32_t header_clicks = 0;
    bool checking_for_debug_taps = false;
    // The taps that open the debug window, a pack setting; 0 keeps it locked.
    static int32_t DebugUnlockTapCount();

    void ShowPopupLanguage();
    void PressChangeLanguage(const std::string& new_language);
    void RedrawLanguageButtons();
    void ShowPopupSettings();
    static std::string GetLastAcceptedTermsStr();
    void PressFullScreen();
    void ShowVideosPopup();
    void ActuallyShowTermsAndConditions();
    void WriteAcceptedTerms();
    void ClickHeader();
    void CheckDebugTapCount();
    void ShowPopupDebug();

    void HidePopupSimple();
    void PressPopupOkay();
    void PressPopupYes();
    void PressPopupNo();

    void DestroyCurrPopupElements();
    void DrawPopupHeight(float h);
    void DrawBodyText(const std::string& body_text, float bottom_spacing);
    engine::Color GetPopupColor(popup_color col) const;
    static std::string GetHappyEmoji();
    static std::string GetRewardTokenEmoji();
    static std::string GetShuffleTokenEmoji();
    void HideAllOnStart();

    // `text` with every `placeholder` replaced by `outside`, escaped so that
    // its tags show as plain text.
    static std::string InsertOutsideText(std::string_view text, std::string_view placeholder, std::string_view outside);

    // The height the popup was last drawn at.
    float popup_height() const;

    // An animal that is not on offer was picked.
    void ShowLockedPopup();

    // --- The creature information popups (PopupController_Shiny.cpp, PopupController_BattleStats.cpp).
    // What golden, diamond and iridescent animals are (the menu's Shiny buttons).
    void ShowShinyPopup();
    // The odds of every shiny kind by star count.
    void ShowRarityTablePopup();
    // The congratulation at the end of a shiny creature's star count-up: its
    // kind, its stars and its picture, as the result shows them.
    void ShowShinyCongratsPopup(const std::string& shiny_str, int32_t stars, std::shared_ptr<const engine::Sprite> picture);
    // The arena stats of `creature`: its six battle stats, then its four moves.
    void ShowBattleStats(CreatureStats creature);
    void ShowBattleStatsPage1();
    void ShowBattleStatsPage2();
    engine::Routine DrawMoveDescriptors();
    static engine::Color StatsCol(int32_t level);
    // The sprites of a move box's background (colour-scheme header style 0 and 1)
    // and the box itself, with the children "bg" and "text".
    std::shared_ptr<const engine::Sprite> spr_rounded_rect_outline;
    std::shared_ptr<const engine::Sprite> spr_rounded_rect_filled;
    engine::Ref<engine::GameObject> move_descriptor_template;

    // --- The journal's full picture (PopupController_Journal.cpp): its
    // `window`, opened with OK held back (faded, refusing taps) until the
    // journal releases it.
    void ShowPopupJournalHiRes(const char* window, const std::string& animal_a, const std::string& animal_b);
    // OK takes taps again and shows whole, if the popup that held it is still open.
    void ReleaseOkay();

    // --- The saved grids' sort popup and search (PopupController_SortBy.cpp).
    engine::Color col_sort_by_selected_fill{0.2f, 0.6f, 0.95f, 1};
    engine::Color col_sort_by_selected_line{0.2f, 0.6f, 0.95f, 1};
    engine::Color col_sort_by_selected_text{1, 1, 1, 1};
    void ShowPopupSortBy();
    void DeselectSortBy(engine::GameObject* o);
    void SelectSortBy(engine::GameObject* o);
    // Stores the order and rebuilds the grid, even when the order is the stored one.
    void PressSortBy(const std::string& sort_by);
    // The saved creatures' order or search changed: tells the screens that show them.
    void SortCreatures();


    // --- The reward popups (PopupController_Rewards.cpp).
    // `tokens_held_text` is the Unlock Tokens held as the counters show them;
    // the unlock button dims unless `can_unlock`.
    void ShowPopupRewardInitialInfo(const std::string& animal_name, const std::string& tokens_held_text, bool can_unlock);
    void ShowPopupRewardUnlockedAnimal(const std::string& animal_name);
    // The recommendation's: the offer, who recommended whom (`friend_name` is
    // escaped here), the wait and the success.
    void ShowPopupRewardSendReceiveAsk(const std::string& header_text, const std::string& body_text,
                                       popup_color header_color, Action on_click_okay);
    void ShowPopupRewardPickWho(const std::string& friend_name);
    // With `on_give_up`, its button says GO BACK and runs it: a wait on the
    // friend's choice must not hold this player for ever.
    void ShowPopupRewardLoading(const std::string& loading_bar_str, Action on_give_up = nullptr);
    void ShowPopupRewardSuccess();

    static void Reflect(engine::TypeBuilder<PopupController>& type);

private:
    void OpenRewardPopup(popup kind, const std::string& header_text, float height);
    void OpenMessage(popup kind, const std::string& header_text, engine::Color header_color);
    void ShowHeader(const std::string& text, engine::Color color);
    void CloseByButton(Action& pressed);
    void ClearCallbacks();
    void ShowVersionsLine(const std::string& text, float opacity);
    engine::Routine SizeToBodyAtEndOfFrame(float bottom_spacing);
    // Opens a popup whose content is a window: the open one torn down, the
    // sparkles off, the popup drawn `height` high, no callbacks left.
    engine::GameObject* OpenWindowPopup(popup kind, float height, const char* window);
    void ShowOkayButton(const std::string& english_label);
    // While the popup that held OK back is open, OK refuses taps.
    bool OkayRefused() const;
    void StopMoveDescriptors();

    engine::RoutineHandle body_sizing_;
    engine::RoutineHandle move_descriptors_;
    // The popup whose OK is held back, while it is.
    popup okay_held_by_ = popup::none;
    // The creature the arena stats show.
    CreatureStats battle_stats_creature_;
};

// Told when a popup opens over the screens (true) and when it closes (false),
// so a screen can keep what would draw over it hidden meanwhile.
using PopupWatcher = void (*)(bool open);
// Done at start-up by ZORBEL_WATCHES_POPUPS.
bool RegisterPopupWatcher(PopupWatcher watch);

// A screen that shows the saved creatures in the player's order (and search).
// The saved grid rebuilds its list first; the screens around it redraw after.
enum class order_follower_t { saved_grid = 0, around_the_grid = 1 };
using OrderFollower = void (*)();
// Done at start-up by ZORBEL_FOLLOWS_SORT_ORDER.
bool RegisterOrderFollower(order_follower_t kind, OrderFollower follow);

}  // namespace zorbel

// In the .cpp of the screen that shows the saved creatures, outside any namespace.
#define ZORBEL_FOLLOWS_SORT_ORDER(Kind, Function)                                                            \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_order_follower_, __COUNTER__) =                 \
        ::zorbel::RegisterOrderFollower(::zorbel::order_follower_t::Kind, Function);                       \
    }

// In the .cpp of the screen that keeps something hidden under popups, outside any namespace.
#define ZORBEL_WATCHES_POPUPS(Function)                                                                     \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_popup_watcher_, __COUNTER__) =                  \
        ::zorbel::RegisterPopupWatcher(Function);                                                           \
    }
