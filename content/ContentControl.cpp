/*
 * Fetches content files over HTTP one at a time and hands each body to the receiver for its kind.
 * A table row per kind supplies the path, the expected media type and the flag that says whether
 * the file is still awaited. Requests wait in downloadQueue; ProcessDownloads takes the first due
 * one, and HandleDownload waits for the answer, checks it and dispatches it by category and kind.
 * Failed attempts go back to the rear with a growing delay, until one item reaches the retry limit
 * and the whole queue is dropped. Init must run before anything is sent, because it creates the
 * client and starts the queue routine.
 */
#include "content/ContentControl.h"

#include "content/DownloadReceivers.h"
#include "content/WebPTextureLoader.h"
#include "framework/ContentVersions.h"
#include "framework/LogError.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/net/HttpSystemInfo.h"
#include "engine/text/Numbers.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace zorbel {

namespace {

using request_type = ContentControl::request_type;

// Downloaded text is UTF-8; broken bytes become U+FFFD, so nothing
// downstream meets bytes that are not text. A byte-order mark stays: it is
// the text's first character.
std::string DecodeUtf8Body(const engine::Bytes& bytes) {
    // The length is passed along, so a zero byte inside the body does not cut the text short.
    return engine::ReplacedInvalidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LogFailure(std::string message) { engine::Debug::LogError(std::move(message)); }

// With no version_answered registered, the answer is dropped.
void AnswerVersion(version_answer_t answer) {
    if (const auto answered = DownloadReceivers::Registered().version_answered) answered(answer);
}

// How a kind's path is made: a file of the pair folder with the row's tail,
// the pair's stats text in the player's language, a file of the animal's base
// folder with the row's tail, or the version file.
enum class PathForm { pair, pair_stats_in_language, base, version_file };

// What the queue has to know about one kind. Since `awaited` is a pointer to a member, the
// constant table can name a flag without being tied to one component instance.
struct RequestKind {
    request_type kind;
    std::string_view media_type;  // what the answer must carry, parameters aside
    ContentControl::DownloadCategory category;
    // Cleared by the receiver; a kind no longer awaited is not retried. None:
    // the version file and the base files are always awaited.
    bool ContentControl::*awaited;
    // Selects the branch in RequestPath. `tail` is read for the pair and base forms only; the
    // other two rows leave it empty.
    PathForm path;
    std::string_view tail;
};

using C = ContentControl::DownloadCategory;
using CC = ContentControl;
using F = PathForm;
using R = request_type;
constexpr std::string_view kWebP = "image/webp", kText = "text/plain", kMp4 = "video/mp4";

// Rows stand in the order of the request_type values, since RowOf uses the value as an index. A
// new kind needs its row at the matching place, or the static_assert below stops the build. The
// sprite rows for result, enemies and journal share one tail, so the same pair gives the same URL
// under different kinds.
constexpr std::array<RequestKind, CC::request_type_count> kRequestKinds = {{
    {R::result_mini_sprite, kWebP, C::Image, &CC::awaiting_result_sprite, F::pair, CC::kMiniSpriteTail},
    {R::result_text_translated, kText, C::Text, &CC::awaiting_result_text_translated, F::pair_stats_in_language, {}},
    {R::result_text_SHARED, kText, C::Text, &CC::awaiting_result_text_SHARED, F::pair, CC::kSharedTextTail},
    {R::enemy_0_sprite, kWebP, C::Image, &CC::awaiting_enemy0_sprite, F::pair, CC::kMiniSpriteTail},
    {R::enemy_0_text_translated, kText, C::Text, &CC::awaiting_enemy0_text_translated, F::pair_stats_in_language, {}},
    {R::enemy_0_text_SHARED, kText, C::Text, &CC::awaiting_enemy0_text_SHARED, F::pair, CC::kSharedTextTail},
    {R::enemy_1_sprite, kWebP, C::Image, &CC::awaiting_enemy1_sprite, F::pair, CC::kMiniSpriteTail},
    {R::enemy_1_text_translated, kText, C::Text, &CC::awaiting_enemy1_text_translated, F::pair_stats_in_language, {}},
    {R::enemy_1_text_SHARED, kText, C::Text, &CC::awaiting_enemy1_text_SHARED, F::pair, CC::kSharedTextTail},
    {R::enemy_2_sprite, kWebP, C::Image, &CC::awaiting_enemy2_sprite, F::pair, CC::kMiniSpriteTail},
    {R::enemy_2_text_translated, kText, C::Text, &CC::awaiting_enemy2_text_translated, F::pair_stats_in_language, {}},
    {R::enemy_2_text_SHARED, kText, C::Text, &CC::awaiting_enemy2_text_SHARED, F::pair, CC::kSharedTextTail},
    {R::version, kText, C::Text, nullptr, F::version_file, {}},
    {R::journal_image, kWebP, C::Image, &CC::awaiting_journal_image, F::pair, CC::kMiniSpriteTail},
    {R::journal_SHARED, kText, C::Text, &CC::awaiting_journal_SHARED, F::pair, CC::kSharedTextTail},
    {R::base_creature_video, kMp4, C::Video, nullptr, F::base, CC::kBaseVideoTail},
    {R::base_creature_seed, kText, C::Text, nullptr, F::base, CC::kBaseSeedTail},
    // The regular video; a golden result asks for its own file.
    {R::result_video, kMp4, C::Video, &CC::awaiting_result_video, F::pair, CC::kVideoTail},
}};

// Every kind has its row, at its own place, and a category that fits its media type.
constexpr bool EveryKindHasItsRow() {
    for (std::size_t i = 0; i < kRequestKinds.size(); ++i) {
        const RequestKind& row = kRequestKinds[i];
        // This also finds a forgotten row: the array's last element would then be
        // value-initialised, with kind 0 at a place that is not 0.
        if (static_cast<std::size_t>(row.kind) != i) return false;
        // A media type that is neither text nor image counts as video, so a kind of another sort
        // would need a new branch here.
        const C category = row.media_type.starts_with("text/") ? C::Text
                           : row.media_type.starts_with("image/") ? C::Image
                                                                  : C::Video;
        if (row.category != category) return false;
    }
    return true;
}
static_assert(EveryKindHasItsRow());

const RequestKind& RowOf(request_type t) {
    const auto at = static_cast<std::size_t>(t);
    // One comparison covers both ends, as a negative value turns into a very large index in the
    // cast.
    if (at >= kRequestKinds.size()) throw std::out_of_range("t");
    return kRequestKinds[at];
}

}  // namespace

void ContentControl::Reflect(engine::TypeBuilder<ContentControl>& type) {
    type.Field("frontdoor_prefix", &ContentControl::frontdoor_prefix)
        .Field("game_name", &ContentControl::game_name)
        .Method("Init", &ContentControl::Init)
        .Method("SendRequestVersion", &ContentControl::SendRequestVersion)
        .Method("PurgeAllDownloads", &ContentControl::PurgeAllDownloads);
}

void ContentControl::Awake() {
    // The pack's setting, or the command line's --content, wins over a scene's value.
    const std::string setting = engine::PackSettings::Current().GetString("frontdoor_prefix");
    // An empty setting means none was given, and the value the component already has stays.
    if (!setting.empty()) frontdoor_prefix = setting;
}

void ContentControl::Update() {
    // There is no client until Init has run, while frames may already be updating.
    if (client) client->Poll();
}

// ---- Set-up ------------------------------------------------------------------

void ContentControl::Init() {
    // Only logged: set-up goes on, and requests are then built without a host in front of the
    // path.
    if (frontdoor_prefix.empty()) LogError("ERROR: no content host is set (frontdoor_prefix)");
    std::string user_agent = game_name + "App" + "/" + "1.0";
    // With a game_name of "Zoo" the agent reads "ZooApp/1.0 (engine version; system)". If the
    // system cannot be read, it ends after "1.0" and the failure is logged.
    if (auto system = engine::ReadHttpSystemInfo()) {
        user_agent += " (" + system->engine_name + " " + system->engine_version + "; " + system->os_description + ")";
    } else {
        LogError(system.error().message);
    }
    client = std::make_unique<engine::HttpClient>();
    client->set_user_agent(user_agent);
    client->set_timeout(kClientTimeout);

    const auto cache = engine::World::Current().cacheFolder() / "Cache";
    // These names are paths on players' devices. A changed spelling, even a corrected one, would
    // leave the files already stored there unused.
    base_animal_videos_folder = cache / "FullAnimals_Seperated";
    new_data_saver_folder = cache / "DatSav";
    shiny_cache_videos_folder = cache / "ShinyHunterVid";
    temp_result_video_path = cache / "temp_result_video.mp4";
    for (const auto& folder : {base_animal_videos_folder, new_data_saver_folder, shiny_cache_videos_folder}) {
        if (auto made = engine::CreateDirectories(folder); !made) LogError(made.error().message);
    }
    InitBaseVideos();
    shiny_hunter_cache.set_folder(shiny_cache_videos_folder);
    // The recent-results cache starts empty on every run.
    if (auto files = engine::ListFiles(shiny_cache_videos_folder)) {
        // A file that cannot be deleted is passed over without a log line, and the others are
        // still tried.
        for (const auto& file : *files) (void)engine::DeleteFile(shiny_cache_videos_folder / file);
    }
    // Started last, because the routine's first request already uses the client made above.
    StartRoutine(ProcessDownloads());
}

// ---- The queue ---------------------------------------------------------------

void ContentControl::Download(std::string url, std::string a, std::string b, request_type t, add_at add) {
    // The URL alone does not make a duplicate: an enemy sprite and a result sprite of one pair
    // share a URL but go to different receivers, so both are queued. A request in flight has
    // already left the queue and does not stop an equal one from being added.
    const bool queued = std::any_of(downloadQueue.begin(), downloadQueue.end(),
                                    [&](const queued_download& item) { return item.url == url && item.type == t; });
    if (queued) return;
    // Due from this moment, so a new item waits only for the items ahead of it.
    queued_download item{std::move(url), std::move(a), std::move(b), t, engine::Time::UtcNow(), 2, 0};
    if (add == add_at::front_of_queue) downloadQueue.push_front(std::move(item));
    else downloadQueue.push_back(std::move(item));
}

// This function and the image and video variants below do the same thing. The kind `t`, not the
// function called, decides the media type, the size limit and the receiver.
void ContentControl::DownloadText(std::string url, std::string a, std::string b, request_type t, add_at add) {
    Download(std::move(url), std::move(a), std::move(b), t, add);
}

void ContentControl::DownloadImage(std::string url, std::string a, std::string b, request_type t, add_at add) {
    Download(std::move(url), std::move(a), std::move(b), t, add);
}

void ContentControl::DownloadVideo(std::string url, std::string a, std::string b, request_type t, add_at add) {
    Download(std::move(url), std::move(a), std::move(b), t, add);
}

// Drops what is waiting, retries included. A request in flight is not in the queue, so it runs on
// and may still queue its own retry afterwards.
void ContentControl::PurgeAllDownloads() { downloadQueue.clear(); }

std::string_view ContentControl::ExpectedMediaType(request_type t) { return RowOf(t).media_type; }

ContentControl::DownloadCategory ContentControl::CategoryOf(request_type t) { return RowOf(t).category; }

bool* ContentControl::AwaitedFlag(request_type t) {
    // Null for the kinds without a flag, so callers have to test the result before using it.
    const auto flag = RowOf(t).awaited;
    return flag ? &(this->*flag) : nullptr;
}

bool ContentControl::IsStillAwaiting(request_type t) const {
    const auto flag = RowOf(t).awaited;
    return flag ? this->*flag : true;
}

// At most one request is in flight and at most one starts per frame; an item
// that is not yet due does not hold back due items behind it.
engine::Routine ContentControl::ProcessDownloads() {
    while (true) {
        // An empty queue costs a frame no clock reading.
        const auto now = downloadQueue.empty() ? engine::UtcTime() : engine::Time::UtcNow();
        // Picks the first due item in queue order, not the one that has been due longest. An item
        // put at the front therefore goes ahead of retries whose delay has run out.
        const auto due = std::find_if(downloadQueue.begin(), downloadQueue.end(),
                                      [&](const queued_download& item) { return item.dont_send_until < now; });
        if (due != downloadQueue.end()) {
            // The item is taken out before the wait below. Other code may add to the queue or
            // purge it while the download is suspended, which would leave `due` invalid.
            queued_download item = std::move(*due);
            downloadQueue.erase(due);
            // Whatever goes wrong with one request, the queue goes on with the next.
            try {
                co_await HandleDownload(std::move(item));
            } catch (const std::exception& error) {
                LogError(error.what());
            }
        }
        co_await engine::EndOfFrame();
    }
}

// The item is taken by value so that it lives in the routine's own frame across every suspension;
// the retry lambda refers to that copy.
engine::Routine ContentControl::HandleDownload(queued_download item) {
    const auto request = client->Get(item.url, MaxBodyBytes(CategoryOf(item.type)));
    // Every failed attempt is logged and retried; a transfer still running is
    // cancelled first, so that an abandoned request never runs beside its retry.
    const auto retry = [&](std::string message) {
        LogFailure(std::move(message));
        client->Cancel(*request);
        EnqueueRedownload(item);
    };

    const auto waiting = [&] { return request->response_state() == engine::HttpTaskState::running; };
    // The time is summed from frame deltas, so it is checked once per frame and can overrun by
    // part of a frame.
    for (float counted = 0; waiting() && counted < kRequestTimeLimit;) {
        counted += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The state is asked again instead of the counter, so an answer that arrives in the very last
    // counted frame is still used. The "5s" here and in the read timeout is plain text and does
    // not follow kRequestTimeLimit.
    if (waiting()) co_return retry("Request timed out after 5s: " + item.url);
    if (request->response_state() == engine::HttpTaskState::faulted)
        co_return retry("Request faulted: " + request->error());
    if (request->response_state() == engine::HttpTaskState::canceled) co_return retry("Request canceled: " + item.url);
    if (request->status() < 200 || request->status() > 299)
        co_return retry("HTTP error " + std::to_string(request->status()) + ": " + request->reason_phrase());
    // A missing header becomes "none", which matches no row, so such an answer is retried like a
    // wrong type. This catches, for example, an HTML page sent with status 200 in place of a
    // picture.
    const std::string media_type = request->media_type().value_or("none");
    if (media_type != ExpectedMediaType(item.type)) co_return retry("Unexpected content-type: " + media_type);

    const auto reading = [&] { return request->body_state() == engine::HttpTaskState::running; };
    // The body gets a fresh count, so one attempt may take up to twice kRequestTimeLimit, once for
    // the answer and once for the body.
    for (float counted = 0; reading() && counted < kRequestTimeLimit;) {
        counted += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (reading()) co_return retry("Read timeout after 5s: " + item.url);
    if (request->body_state() != engine::HttpTaskState::completed) co_return retry("Read failed: " + request->error());
    // A completed but empty body counts as a failed attempt, so no receiver is handed an empty
    // download.
    if (request->body().empty()) co_return retry("Read zero bytes from: " + item.url);

    // From here on nothing is retried. A refused arrival ends the request without reaching a
    // receiver.
    if (!TakesArrival(item)) co_return;
    // A body that does not make its kind's value, or a receiver that throws,
    // ends this request: it is logged and not retried.
    try {
        const engine::Bytes& bytes = request->body();
        switch (CategoryOf(item.type)) {
        case DownloadCategory::Text:
            DispatchText(item, DecodeUtf8Body(bytes));
            break;
        case DownloadCategory::Image: {
            auto texture = WebPTextureLoader::LoadTexture(bytes, true, true);
            // Without its picture the result is abandoned, whereas for the other kinds the failure
            // is logged and an enemy slot is told through a null sprite.
            if (!texture && item.type == request_type::result_mini_sprite) AbandonResult("its picture does not decode");
            if (!texture) {
                LogError("cannot decode the picture from " + item.url + ": " + texture.error().message);
                // An opponent without its picture still fights.
                if (EnemySlotOf(item.type) >= 0) ReceiveEnemySprite(EnemySlotOf(item.type), nullptr, bytes);
                break;
            }
            // The receiver gets the downloaded bytes as well as the sprite. The sprite's pivot is
            // the centre of the picture.
            DispatchImage(item, engine::Sprite::Create(std::move(*texture), glm::vec2(0.5f, 0.5f)), bytes);
            break;
        }
        case DownloadCategory::Video:
            DispatchVideo(item, bytes);
            break;
        }
    } catch (const std::exception& error) {
        LogError(error.what());
    }
}

void ContentControl::EnqueueRedownload(const queued_download& old) {
    // A file that nobody awaits any more is dropped here, before the limit is tested, so its
    // failures cannot purge the queue.
    if (!IsStillAwaiting(old.type)) return;
    // One item at its limit gives up everything that is waiting, not just itself. The purge comes
    // before the handler, so requests that the handler queues in response are kept.
    if (old.n_retries >= kMaxRetries) {
        PurgeAllDownloads();
        HandleMaxRetries(old.type);
        return;
    }
    queued_download retry = old;
    // With add_seconds at 2, this retry waits 2 seconds and carries 3 for the next one, then 4, up
    // to kMaxAddSeconds. The wait runs from the failure, not from the first request.
    retry.dont_send_until = engine::Time::UtcNow() + std::chrono::seconds(old.add_seconds);
    retry.add_seconds = std::min(old.add_seconds + 1, kMaxAddSeconds);
    retry.n_retries = old.n_retries + 1;
    // A retry joins the rear even if the item was first put at the front, so other due files get
    // their turn before it.
    downloadQueue.push_back(std::move(retry));
    // This is the count before the retry just queued.
    engine::Debug::Log("retries=" + std::to_string(old.n_retries));
}

void ContentControl::HandleMaxRetries(request_type t) {
    // The version check has its own answer, so whoever asked for it hears `failed` instead of the
    // general gave_up.
    if (t == request_type::version) return AnswerVersion(version_answer_t::failed);
    if (const auto gave_up = DownloadReceivers::Registered().gave_up) gave_up();
}

// ---- Paths -------------------------------------------------------------------

std::string ContentControl::PairFilePath(std::string_view a, std::string_view b, std::string_view tail) {
    // For "Cat", "Dog" and the tail ".txt" this gives "/Cat/x Dog/Cat x Dog.txt". The order of the
    // names matters: swapping them asks for a different file.
    std::string path;
    path.append("/").append(a).append("/x ").append(b).append("/").append(a).append(" x ").append(b).append(tail);
    return path;
}

// For "Cat" and ".mp4" this gives "/Cat/base/Cat.mp4".
std::string ContentControl::BaseFilePath(std::string_view animal, std::string_view tail) {
    std::string path;
    path.append("/").append(animal).append("/base/").append(animal).append(tail);
    return path;
}

std::string_view ContentControl::LanguageFileWord(std::string_view lang) {
    // The right-hand words become part of the requested file name, so they have to match the
    // host's spelling: "hindi" leads to " (stats_Hindi in Devanagari script).txt". Settings are
    // compared exactly, and an unset or unknown one falls back to English.
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"english", "English"},       {"french", "French"},   {"indonesian", "Indonesian"},
        {"portuguese", "Portuguese"}, {"italian", "Italian"}, {"vietnamese", "Vietnamese"},
        {"spanish", "Spanish"},       {"hindi", "Hindi in Devanagari script"},
    };
    for (const auto& [setting, word] : kWords)
        if (lang == setting) return word;
    return "English";
}

std::string ContentControl::RequestPath(request_type t, std::string_view a, std::string_view b) {
    const RequestKind& row = RowOf(t);
    switch (row.path) {
    case PathForm::pair:
        return PairFilePath(a, b, row.tail);
    case PathForm::pair_stats_in_language:
        // The language is read when the request is made. Retries reuse the finished URL, so a
        // change of language in between affects later requests only.
        return PairFilePath(a, b, " (stats_" + std::string(LanguageFileWord(engine::PlayerPrefs::GetString("lang"))) + ").txt");
    case PathForm::base:
        return BaseFilePath(a, row.tail);
    case PathForm::version_file:
        return std::string(kVersionPath);
    }
    throw std::out_of_range("t");
}

// Animal names hold blanks and the tails parentheses: the path is sent
// percent-encoded, as URI syntax requires.
std::string ContentControl::ContentUrl(std::string_view path) const {
    // Only the path is encoded; the prefix goes in as it stands. Pair and base paths begin with a
    // slash, so the prefix should not end with one.
    return frontdoor_prefix + engine::PercentEncodePath(path);
}

void ContentControl::RequestFile(request_type t, std::string a, std::string b) {
    // The URL is built in its own statement because the next one moves the names away.
    std::string url = ContentUrl(RequestPath(t, a, b));
    Download(std::move(url), std::move(a), std::move(b), t, add_at::rear_of_queue);
}

void ContentControl::DownloadTranslatedText(std::string animalA, std::string animalB, request_type text_type) {
    RequestFile(text_type, std::move(animalA), std::move(animalB));
}

void ContentControl::SendRequestVersion() { RequestFile(request_type::version, "", ""); }

// ---- Receivers ---------------------------------------------------------------

void ContentControl::DispatchText(const queued_download& item, const std::string& text) {
    // Enemy kinds are taken out first, so the switch below needs no cases for them. Within a slot,
    // a text that is not the translated one is the shared one.
    if (const int32_t slot = EnemySlotOf(item.type); slot >= 0) {
        if (item.type == enemy_kinds[slot].text_translated) return ReceiveEnemyTranslated(slot, text);
        return ReceiveEnemyShared(slot, text);
    }
    switch (item.type) {
    case request_type::version: return ReceiveVersion(text);
    case request_type::result_text_translated: return ReceiveResultTranslated(text);
    case request_type::result_text_SHARED: return ReceiveResultShared(text);
    case request_type::journal_SHARED: return ReceiveJournalShared(text);
    // The animal's name goes along because the receiver has to find which animal's fetch this seed
    // belongs to; the result and journal texts are passed without one.
    case request_type::base_creature_seed: return ReceiveBaseCreatureSeed(item.animalA, text);
    default: return NoReceiver(item.type);
    }
}

void ContentControl::DispatchImage(const queued_download& item, std::shared_ptr<engine::Sprite> sprite,
                                   const engine::Bytes& bytes) {
    if (item.type == request_type::result_mini_sprite) return ReceiveResultMiniSprite(std::move(sprite), bytes);
    if (const int32_t slot = EnemySlotOf(item.type); slot >= 0) return ReceiveEnemySprite(slot, std::move(sprite), bytes);
    if (item.type == request_type::journal_image) return ReceiveJournalImage(std::move(sprite), bytes);
    NoReceiver(item.type);
}

void ContentControl::DispatchVideo(const queued_download& item, const engine::Bytes& bytes) {
    if (item.type == request_type::base_creature_video) return ReceiveBaseCreatureVideo(item.animalA, bytes);
    if (item.type == request_type::result_video) return ReceiveResultVideo(bytes);
    NoReceiver(item.type);
}

void ContentControl::ReceiveVersion(const std::string& text) {
    const auto host_version = engine::ParseInt32(text);
    if (!host_version) {
        // A version file that does not parse is a failed check, never a
        // connecting screen that stays up.
        LogError("The content version \"" + text + "\" is not a whole number");
        return AnswerVersion(version_answer_t::failed);
    }
    // Stored before the answer goes out, so a handler that reads recv_zl sees the new number.
    ContentVersions::recv_zl = *host_version;
    // With ZL_VERSION 7, a host version of 8 asks for an update, while 7 or 6 counts as up to
    // date.
    AnswerVersion(ContentVersions::ZL_VERSION < *host_version ? version_answer_t::update_now
                                                              : version_answer_t::up_to_date);
}

void ContentControl::NoReceiver(request_type t) {
    LogError("No receiver takes the download of kind " + std::to_string(static_cast<int32_t>(t)));
    // Clearing the flag keeps the game from waiting for a file that no receiver will take. Kinds
    // without a flag have nothing to clear.
    if (const auto flag = RowOf(t).awaited) this->*flag = false;
}

}  // namespace zorbel
ENGINE_REGISTER_COMPONENT(zorbel::ContentControl);
