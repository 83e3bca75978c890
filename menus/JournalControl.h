#pragma once
// The journal of every pair the player has made: recorded at each reveal
// (a thumbnail file per pair and a line in the index, newest first), shown on
// its own screen as a grid with a search field, and a popup that downloads and
// shows a pair's full picture. Its files are the formats of JournalIndex.h.
#include "engine/core/Result.h"
#include "engine/core/WorldLocal.h"
#include "engine/io/Files.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "menus/JournalIndex.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace zorbel {

class ScrollRegion;

class JournalControl : public engine::Component {
    ENGINE_COMPONENT(JournalControl, engine::Component)

public:
    static inline thread_local engine::Ref<JournalControl> Instance;

    using journal_entry = JournalEntry;

    static constexpr const char* center_window = "Journal - Center";
    static constexpr const char* hi_res_window = "Journal - Hi Res";
    // Lines or entries a pass handles before it waits for the end of the frame.
    static constexpr int items_per_frame = 30;
    // The least wait before a full picture shows, and the most before the popup gives up on it.
    static constexpr float hi_res_min_wait = 2.666f;
    static constexpr float hi_res_time_out = 10;
    // A thumbnail larger than this is no thumbnail of ours.
    static constexpr int thumbnail_max_side = 256;
    // Thumbnails the cells read and decode in one frame; the rest wait for the
    // next, so filling a screen of cells never costs one long frame.
    static constexpr int32_t thumbnails_per_frame = 8;
    // The popup's stars: one or two rows of the reveal's star.
    static constexpr int32_t max_stars_shown = 30;

    engine::Ref<ScrollRegion> scroll_region;
    bool got_hi_res = false;
    bool min_time_elapsed = false;
    int32_t num_journal_clicks = 0;
    std::shared_ptr<engine::Sprite> hi_res_sprite;
    std::string hi_res_name;
    int32_t hi_res_stars = 0;
    std::vector<journal_entry> all_entries;
    std::vector<journal_entry> sorted_entries;
    engine::RoutineHandle load_journal_entries;
    engine::RoutineHandle sort_entries;
    std::filesystem::path journal_folder;

    void Init();

    // Records one combination: the pair's thumbnail, and its index line when
    // the index does not hold the pair yet. A failure is logged.
    void AttemptSaveMiniImage(const std::string& animal_a, const std::string& animal_b, const std::string& result_name,
                              int32_t n_stars, std::shared_ptr<engine::Texture2D> full_tex);
    // Takes one of this frame's thumbnail decodes; false once they are spent.
    bool TakeThumbnailDecode();

    // --- The screen (JournalControl_Screen.cpp).
    void DelayedGotoJournalScreen(float delay);
    engine::Routine GotoJournalScreen(float delay);
    engine::Routine LoadJournalEntries();
    engine::Routine SortEntries(std::string sort_term);
    void SearchChanged();
    void ResetButtons();
    void PlayButtonsAnimation();
    void ExitJournalScreen();

    // --- The full picture of a pair (JournalControl_Screen.cpp).
    void RequestHiRes(const std::string& animal_a, const std::string& animal_b);
    engine::Routine Throttle();
    // The pair's picture and shared stats text, from the journal's download.
    void GotFullResImage(std::shared_ptr<engine::Sprite> spr, const engine::Bytes& spr_bytes, const std::string& text);
    void ShowHiRes();
    // The popup gives up on the picture: OK closes it and a short text says why.
    void GiveUpHiRes(const std::string& reason);

    static void Reflect(engine::TypeBuilder<JournalControl>& type);

private:
    int64_t thumbnail_frame_ = -1;
    int32_t thumbnails_this_frame_ = 0;

    bool HiResPopupOpen() const;
    void ShowStars(engine::GameObject* window);
    engine::Status WriteMiniImage(const std::string& animal_a, const std::string& animal_b,
                                  const std::string& result_name, int32_t n_stars, const engine::Texture2D& full_tex);

    engine::RoutineHandle throttle_;
    // True from a request until its picture is shown or given up: a picture
    // that arrives outside that span belongs to no open popup.
    bool hi_res_request_open_ = false;
};

}  // namespace zorbel
