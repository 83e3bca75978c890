#pragma once
// The content service: every creature file (pictures, stats texts, seeds,
// videos, the content version file) comes from one static host, through a
// queue that sends one request at a time, each with time limits, a media type
// check and growing retry delays, and after the sixth failure of one request
// purges the queue and tells the player. What each kind of request asks for
// and expects is one table (ContentControl.cpp); successful answers go, by
// kind, to the receivers below, and from them to the screens registered for
// them (content/DownloadReceivers.h).
#include "battle/rules/CreatureStats.h"
#include "battle/rules/ShinyKind.h"
#include "content/BaseVideoRequests.h"
#include "content/ShinyHunterCache.h"
#include "engine/core/Time.h"
#include "engine/core/WorldLocal.h"
#include "engine/io/Files.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
}

namespace zorbel {

class ContentControl : public engine::Component {
    ENGINE_COMPONENT(ContentControl, engine::Component)

public:
    static inline thread_local engine::Ref<ContentControl> Instance;

    enum class request_type : int32_t {
        result_mini_sprite = 0,
        result_text_translated = 1,
        result_text_SHARED = 2,
        enemy_0_sprite = 3,
        enemy_0_text_translated = 4,
        enemy_0_text_SHARED = 5,
        enemy_1_sprite = 6,
        enemy_1_text_translated = 7,
        enemy_1_text_SHARED = 8,
        enemy_2_sprite = 9,
        enemy_2_text_translated = 10,
        enemy_2_text_SHARED = 11,
        version = 12,
        journal_image = 13,
        journal_SHARED = 14,
        base_creature_video = 15,
        base_creature_seed = 16,
        result_video = 17,
    };
    // One past the last kind. Every kind has its row, in this order, in the
    // kinds table of ContentControl.cpp (media type, category, awaited flag,
    // path), which the build checks against this count: a new kind goes last
    // and moves it.
    static constexpr std::size_t request_type_count = 18;
    enum class DownloadCategory : int32_t { Text = 0, Image = 1, Video = 2 };
    enum class add_at : int32_t { front_of_queue = 0, rear_of_queue = 1 };

    struct queued_download {
        std::string url;
        std::string animalA;  // the animal of a base request; empty for the version file
        std::string animalB;
        request_type type = request_type::version;
        engine::UtcTime dont_send_until;
        int32_t add_seconds = 2;
        int32_t n_retries = 0;
    };

    // When set, failed content checks write their "DANGER!" lines.
    static inline engine::WorldLocal<bool> show_seed{true};

    // Limits of one attempt, counted in game time, and of the client, in wall-clock time.
    static constexpr float kRequestTimeLimit = 5.0f;
    static constexpr std::chrono::milliseconds kClientTimeout{10000};
    static constexpr int32_t kMaxRetries = 5;
    static constexpr int32_t kMaxAddSeconds = 8;

    // The tails of content file names, and the path of the version file.
    static constexpr std::string_view kMiniSpriteTail = " (mini_2).webp";
    static constexpr std::string_view kSharedTextTail = " (stats_SHARED_3).txt";
    static constexpr std::string_view kVideoTail = " (vid_2).mp4";
    static constexpr std::string_view kGoldenVideoTail = " (golden) (vid_2).mp4";
    static constexpr std::string_view kBaseVideoTail = " base (vid_2).mp4";
    static constexpr std::string_view kBaseSeedTail = " base (seed_2).txt";
    static constexpr std::string_view kVersionPath = "/_LISTS/version_zorbel.txt";

    // The content host's base URL, without a trailing "/": the pack's setting
    // "frontdoor_prefix" (which the command line's --content overrides).
    std::string frontdoor_prefix;
    std::string game_name = "Tivvle";

    bool needs_to_check_version = false;
    bool needs_to_change_roster = false;

    std::unique_ptr<engine::HttpClient> client;
    std::deque<queued_download> downloadQueue;

    bool awaiting_result_sprite = false;
    bool awaiting_result_text_translated = false;
    bool awaiting_result_text_SHARED = false;
    bool awaiting_result_video = false;
    bool awaiting_enemy0_sprite = false;
    bool awaiting_enemy0_text_translated = false;
    bool awaiting_enemy0_text_SHARED = false;
    bool awaiting_enemy1_sprite = false;
    bool awaiting_enemy1_text_translated = false;
    bool awaiting_enemy1_text_SHARED = false;
    bool awaiting_enemy2_sprite = false;
    bool awaiting_enemy2_text_translated = false;
    bool awaiting_enemy2_text_SHARED = false;
    bool awaiting_journal_image = false;
    bool awaiting_journal_SHARED = false;

    std::filesystem::path base_animal_videos_folder;
    std::filesystem::path new_data_saver_folder;
    std::filesystem::path shiny_cache_videos_folder;
    std::filesystem::path temp_result_video_path;



    // --- The queue.
    void Init();
    void Download(std::string url, std::string a, std::string b, request_type t, add_at add);
    void DownloadText(std::string url, std::string a, std::string b, request_type t, add_at add);
    void DownloadImage(std::string url, std::string a, std::string b, request_type t, add_at add);
    void DownloadVideo(std::string url, std::string a, std::string b, request_type t, add_at add);
    void PurgeAllDownloads();
    static std::string_view ExpectedMediaType(request_type t);
    static DownloadCategory CategoryOf(request_type t);
    // The largest body of a category: a transfer that grows past it is aborted
    // and counts as a failed attempt, so a careless or hostile host cannot make
    // the game hold more than its own files need. Stats texts and the version
    // file are a few kilobytes, small pictures (at most
    // WebPTextureLoader::kMaxCreaturePictureSide a side) well under the image
    // cap, and videos over the 350000 bytes the checks allow are refused by
    // them with their own message, up to the cap.
    static constexpr size_t MaxBodyBytes(DownloadCategory category) {
        switch (category) {
        case DownloadCategory::Text: return size_t{128} << 10;
        case DownloadCategory::Image: return size_t{1} << 20;
        case DownloadCategory::Video: return size_t{1} << 20;
        }
        return 0;
    }
    bool IsStillAwaiting(request_type t) const;

    // --- Paths. Pair names come in cross order (content/CrossOrder.h).
    static std::string PairFilePath(std::string_view a, std::string_view b, std::string_view tail);
    static std::string BaseFilePath(std::string_view animal, std::string_view tail);
    // The path of kind t's file: for the pair (a, b), for the animal a, or the
    // version file. A result video is the regular one here.
    static std::string RequestPath(request_type t, std::string_view a, std::string_view b);
    // The word of the translated stats file for a "lang" setting.
    static std::string_view LanguageFileWord(std::string_view lang);
    std::string ContentUrl(std::string_view path) const;
    // Queues kind t's file at the rear, under its own path.
    void RequestFile(request_type t, std::string a, std::string b);
    void DownloadTranslatedText(std::string animalA, std::string animalB, request_type text_type);
    void SendRequestVersion();

    // --- Receivers.
    void DispatchText(const queued_download& item, const std::string& text);
    void DispatchImage(const queued_download& item, std::shared_ptr<engine::Sprite> sprite, const engine::Bytes& bytes);
    void DispatchVideo(const queued_download& item, const engine::Bytes& bytes);
    void ReceiveVersion(const std::string& text);
    // Every kind has a receiver; a kind the table gives a category its
    // receivers do not take is logged and its awaited flag cleared.
    void NoReceiver(request_type t);
    void ReceiveBaseCreatureVideo(const std::string& animal_name, const engine::Bytes& bytes);
    void ReceiveBaseCreatureSeed(const std::string& animal_name, const std::string& text);
    void ReceiveResultTranslated(const std::string& text);
    void ReceiveResultShared(const std::string& text);
    void ReceiveResultMiniSprite(std::shared_ptr<engine::Sprite> sprite, const engine::Bytes& bytes);
    void ReceiveResultVideo(const engine::Bytes& bytes);

    // --- Opponent and journal downloads (ContentControl_Opponents.cpp): a
    // pair's small picture and stats texts for one of the arena's three
    // opponent slots, or the journal's picture and shared stats of a pair,
    // each collected until all have come and then handed to its screen, which
    // checks them.
    struct enemy_request_kinds {
        request_type sprite, text_translated, text_SHARED;
    };
    static constexpr std::array<enemy_request_kinds, 3> enemy_kinds = {{
        {request_type::enemy_0_sprite, request_type::enemy_0_text_translated, request_type::enemy_0_text_SHARED},
        {request_type::enemy_1_sprite, request_type::enemy_1_text_translated, request_type::enemy_1_text_SHARED},
        {request_type::enemy_2_sprite, request_type::enemy_2_text_translated, request_type::enemy_2_text_SHARED},
    }};
    // The opponent slot of a kind, or -1.
    static int32_t EnemySlotOf(request_type t);
    // Whether any of the slot's three files is still awaited.
    bool EnemySlotAwaiting(int32_t slot) const;
    void DownloadEnemy(int32_t slot, const std::string& attempt_animal_a, const std::string& attempt_animal_b);
    void DownloadEnemyGeneric(const std::string& animalA, const std::string& animalB, request_type image_type,
                              request_type text_translated_type, request_type text_SHARED_type);
    // A picture that did not decode arrives as none, so the slot still completes and its check refuses it.
    void ReceiveEnemySprite(int32_t slot, std::shared_ptr<engine::Sprite> sprite, const engine::Bytes& bytes);
    void ReceiveEnemyTranslated(int32_t slot, const std::string& text);
    void ReceiveEnemyShared(int32_t slot, const std::string& text);
    // Forgets every opponent file still awaited and drops those still queued.
    void CancelEnemyDownloads();

    std::shared_ptr<engine::Sprite> journal_spr;
    engine::Bytes journal_spr_bytes;
    std::string journal_SHARED;
    void RequestHiResJournalEntry(const std::string& animalA, const std::string& animalB);
    // Forgets the journal's queued picture and stats, so a new request is not answered with an old pair's.
    void CancelJournalDownloads();
    void ReceiveJournalImage(std::shared_ptr<engine::Sprite> sprite, const engine::Bytes& bytes);
    void ReceiveJournalShared(const std::string& text);

    // The awaited flag of a kind (none for the version file and the base files).
    bool* AwaitedFlag(request_type t);

    // --- Base animal videos (ContentControl_BaseVideos.cpp).
    BaseVideoRequests base_videos;
    void InitBaseVideos();
    bool ShouldDownloadCreatureGraphic(const std::string& animal_name);
    void TryDownloadCreatureGraphic(const std::string& animal_name);
    void ReceivedBaseAnimalVideo(const std::string& animal_name, bool update_cache);

    // --- The pair's result (ContentControl_Result.cpp): its translated and
    // shared stats texts and its picture, checked against the seeds; the shiny
    // draw; its video, checked and written to temp_result_video_path. A result
    // that cannot be made ends with the hub's notice, never with a wait.
    // The pair whose files are awaited, in cross order; a file of any other
    // pair, or of a kind no longer awaited, is dropped when it arrives.
    std::pair<std::string, std::string> result_pair;
    // The same pair as it was picked (dad, mom), and the shiny kind drawn for it.
    std::pair<std::string, std::string> result_picks;
    draw_type result_shiny = draw_type::regular;
    ShinyHunterCache shiny_hunter_cache;
    // The seed of a file: its two middle bytes as four upper-case hex digits.
    static std::string GetMiddleTwoBytesAsHexString(const engine::Bytes* data);
    // The seed item, or "" (logged) when the stats have none at `index`.
    static std::string ExtractSeeds(const CreatureStats& stats, int index);
    static bool IsResultKind(request_type t);
    void SendRequestResult(const std::string& attempt_animal_a, const std::string& attempt_animal_b);
    void RequestResultVideo();
    void ReceivedResultTextFilesAndMiniSprite();
    void ReceivedResultAll();
    const ShinyHunterCacheEntry* GetFromShinyHunterCache(const std::string& animal_a, const std::string& animal_b);
    // Keeps a regular result; `downloaded_stats` are its stats as they came, before the reveal added to them.
    void TryCacheForShinyHunters(const CreatureStats& downloaded_stats);
    std::string GetUniqueShinyVideoFileName() const;
    // "dad x mom", as the checks' messages name the result.
    std::string PickedPairName() const;
    // Ends the result on its way: nothing of it is awaited or queued any more,
    // and the hub tells the player.
    void AbandonResult(const std::string& reason);
    // Forgets the result's awaited files and drops those still queued.
    void ClearResultRequests();

    static void Reflect(engine::TypeBuilder<ContentControl>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    // False for a file of the result that is not the one awaited now.
    bool TakesArrival(const queued_download& item) const;
    void TakeBaseVideoArrival(const std::string& animal_name, BaseVideoRequests::Arrival arrival);
    engine::Routine ProcessDownloads();
    engine::Routine HandleDownload(queued_download item);
    void EnqueueRedownload(const queued_download& old);
    void HandleMaxRetries(request_type t);
};

}  // namespace zorbel
