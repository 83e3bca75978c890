#pragma once
// Who takes what the content queue fetched. The queue sits below the screens
// it fetches for, so each screen registers its part from its own file
// (ZORBEL_TAKES_DOWNLOADS below), once at start-up before any World runs. A
// part that nobody registered is dropped, as when its screen is not there.
// Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Sprite;
}

namespace zorbel {

class CreatureStats;
enum class draw_type : int32_t;

// The version file's answer: none that reads, a newer version, or this one.
enum class version_answer_t { failed = 0, update_now = 1, up_to_date = 2 };

// A creature that a screen holds and the queue fills as its files come in.
struct CreatureFiles {
    std::shared_ptr<engine::Sprite>& picture;
    std::vector<uint8_t>& picture_bytes;
    CreatureStats& stats;
    std::string& translated_text;
};

struct DownloadReceivers {
    // The version check; its answer also ends the connecting screen.
    void (*version_answered)(version_answer_t answer) = nullptr;
    // A file other than the version file failed every try: the player is asked to restart.
    void (*gave_up)() = nullptr;
    // The pick: an animal's version in the catalogue (none for an animal it
    // does not hold), and its base video in or given up.
    std::optional<int32_t> (*base_video_version)(const std::string& animal) = nullptr;
    void (*base_video_arrived)(const std::string& animal) = nullptr;
    // The combination's result: the result screen's creature (none without
    // the hub), the hub's shiny draw for its stars, every file in, and a
    // result that cannot be made.
    std::optional<CreatureFiles> (*result_files)() = nullptr;
    draw_type (*draw_shiny)(int32_t stars) = nullptr;
    void (*result_received)() = nullptr;
    void (*result_abandoned)() = nullptr;
    // The arena's opponent slot (none without the arena), and its three files in.
    std::optional<CreatureFiles> (*opponent_files)(int32_t slot) = nullptr;
    void (*opponent_received)(int32_t slot) = nullptr;
    // The journal's full picture of a pair: the picture, its file and the shared stats text.
    void (*journal_picture)(std::shared_ptr<engine::Sprite> sprite, const std::vector<uint8_t>& bytes,
                            const std::string& shared) = nullptr;

    static const DownloadReceivers& Registered() { return Table(); }
    // Done at start-up by ZORBEL_TAKES_DOWNLOADS; one receiver a part, a second is refused (false).
    template <class Receiver>
    static bool Register(Receiver DownloadReceivers::*part, std::type_identity_t<Receiver> receiver) {
        Receiver& registered = Table().*part;
        if (registered) return false;
        registered = receiver;
        return true;
    }

private:
    static DownloadReceivers& Table();
};

}  // namespace zorbel

// In the receiving screen's .cpp, outside any namespace; Part names a field above.
#define ZORBEL_TAKES_DOWNLOADS(Part, Function)                                                              \
    namespace {                                                                                             \
    [[maybe_unused]] const bool zorbel_takes_downloads_##Part =                                             \
        ::zorbel::DownloadReceivers::Register(&::zorbel::DownloadReceivers::Part, Function);                \
    }
