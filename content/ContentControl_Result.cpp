// The content service's part of a combination: the pair's result fetched,
// checked against its seeds and its video limits, and handed to the result
// screen; the recent results that spare a repeated pair its downloads.
#include "content/ContentControl.h"

#include "content/CrossOrder.h"
#include "content/DownloadReceivers.h"
#include "content/ResultChecks.h"
#include "content/StatsText.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/text/Numbers.h"
#include "framework/LogError.h"

#include <algorithm>

namespace zorbel {

namespace {

using request_type = ContentControl::request_type;

// A star count that does not parse as a number counts as 0 instead of stopping the result.
int32_t StarsOf(const CreatureStats& stats) { return engine::ParseInt32(stats.Get("Stars")).value_or(0); }

// The result screen's creature, which the result's files fill; none without the hub.
std::optional<CreatureFiles> ResultFiles() {
    // Callers assign to the members through a const optional, so CreatureFiles acts as a set of
    // references: writing result->stats changes the screen's creature, not a local copy.
    const auto files = DownloadReceivers::Registered().result_files;
    return files ? files() : std::nullopt;
}

// Without a registered draw the kind is regular, whatever the stars.
draw_type DrawShiny(int32_t stars) {
    const auto draw = DownloadReceivers::Registered().draw_shiny;
    return draw ? draw(stars) : draw_type::regular;
}

}  // namespace

// Missing or too short data is logged and gives "0000", so the caller still has a string to
// compare with the seed.
std::string ContentControl::GetMiddleTwoBytesAsHexString(const engine::Bytes* data) {
    if (!data) {
        engine::Debug::LogError("ERROR: data == null");
        return "0000";
    }
    if (data->size() < 2) {
        engine::Debug::LogError("ERROR: Array must contain at least two elements");
        return "0000";
    }
    // The zorbel:: prefix is needed: inside the class the bare name finds this member, not the
    // free function that does the work.
    return zorbel::GetMiddleTwoBytesAsHexString(*data);
}

// In this flow index 1 is the picture's seed, 2 the regular video's and 3 the golden video's.
std::string ContentControl::ExtractSeeds(const CreatureStats& stats, int index) {
    auto seed = zorbel::ExtractSeeds(stats, index);
    if (seed) return std::move(seed).value();
    // An empty entry is a text the host left without seeds, not a broken one.
    std::string line = seed.error().message;
    // The wording of the message decides only the log level, so changing "null or empty" where the
    // message is made would turn these warnings into errors. Either way the caller gets "".
    if (line.find("null or empty") != std::string::npos) engine::Debug::LogWarning(std::move(line));
    else engine::Debug::LogError(std::move(line));
    return "";
}

// Both the clearing of the queue and the check on arrivals go by this list; a result kind left out
// of it would survive an abandoned result and be let in late.
bool ContentControl::IsResultKind(request_type t) {
    return t == request_type::result_mini_sprite || t == request_type::result_text_translated ||
           t == request_type::result_text_SHARED || t == request_type::result_video;
}

bool ContentControl::TakesArrival(const queued_download& item) const {
    if (!IsResultKind(item.type)) return true;
    // The flag alone is not enough: after a quick change of pair the same kind is awaited again,
    // for other animals. The names compare directly because the result's requests are queued with
    // the names of result_pair, already in cross order.
    if (IsStillAwaiting(item.type) && item.animalA == result_pair.first && item.animalB == result_pair.second) return true;
    // A file of a result given up, or of an earlier pair, must not slip into the result now on its way.
    engine::Debug::Log("dropped a file of '" + item.animalA + " x " + item.animalB + "' that is no longer awaited");
    return false;
}

// This empties the queue but does not stop a request already taken from it; with the flags down,
// TakesArrival drops that file when it comes.
void ContentControl::ClearResultRequests() {
    awaiting_result_text_translated = awaiting_result_text_SHARED = awaiting_result_sprite = awaiting_result_video = false;
    std::erase_if(downloadQueue, [](const queued_download& item) { return IsResultKind(item.type); });
    result_pair = {};
    result_picks = {};
    result_shiny = draw_type::regular;
}

void ContentControl::AbandonResult(const std::string& reason) {
    // Logged before the clearing, which empties result_pair and would leave the message without
    // names.
    engine::Debug::LogError("ERROR: the result of '" + result_pair.first + " x " + result_pair.second +
                            "' cannot be made: " + reason);
    ClearResultRequests();
    // Told last, so that a new result started from this call is not wiped by the clearing.
    if (const auto abandoned = DownloadReceivers::Registered().result_abandoned) abandoned();
}

// ---- Starting a result ------------------------------------------------------

void ContentControl::SendRequestResult(const std::string& attempt_animal_a, const std::string& attempt_animal_b) {
    const std::optional<CreatureFiles> result = ResultFiles();
    // Checked before anything is cleared, so a refused request leaves a result already on its way
    // untouched.
    if (attempt_animal_a.empty() || attempt_animal_b.empty() || !result) {
        LogError("Error: blank animalA or animalB requested");
        return;
    }
    // Must come before the pair is set, since it also empties result_pair and result_picks.
    ClearResultRequests();
    GetCrosses(attempt_animal_a, attempt_animal_b, result_pair.first, result_pair.second);
    result_picks = {attempt_animal_a, attempt_animal_b};

    // A hit skips the texts, the picture and their seed check, but the shiny kind is drawn afresh
    // each time.
    if (const ShinyHunterCacheEntry* hit = GetFromShinyHunterCache(attempt_animal_a, attempt_animal_b)) {
        result->picture = hit->image_sprite;
        result->picture_bytes = hit->mini_image_bytes;
        result->stats = hit->stats;
        result_shiny = DrawShiny(StarsOf(result->stats));
        // Only regular results are kept, so the stored video does not fit a special draw. With the
        // other files in place, the video alone completes the result.
        if (result_shiny != draw_type::regular) {
            RequestResultVideo();
            engine::Debug::Log("Result was in 'Shiny Hunter Cache'! But we rolled a 'Special' - downloading just the video...");
            return;
        }
        // The copy goes where ReceiveResultVideo writes a downloaded video, so the video is in the
        // same place by either route.
        if (engine::Status copied = engine::CopyFile(hit->video_url, temp_result_video_path); !copied) {
            AbandonResult("the recent result's video cannot be copied: " + copied.error().message);
            return;
        }
        // Runs the receiver before SendRequestResult returns, unlike the download route, where it
        // is called on a later arrival.
        ReceivedResultAll();
        engine::Debug::Log("Result was in 'Shiny Hunter Cache'! Rolled 'Regular' - serving it up now...");
        return;
    }

    // The two texts are parsed into the same stats, so entries of the previous creature must be
    // gone first.
    result->stats = CreatureStats{};
    result->picture = nullptr;
    result->picture_bytes.clear();
    // All three flags go up before any file is requested: each receiver reads the other two to
    // tell whether its file is the last.
    awaiting_result_text_translated = awaiting_result_text_SHARED = awaiting_result_sprite = true;
    (void)engine::DeleteFile(temp_result_video_path);
    const auto& [a, b] = result_pair;
    DownloadTranslatedText(a, b, request_type::result_text_translated);
    RequestFile(request_type::result_mini_sprite, a, b);
    RequestFile(request_type::result_text_SHARED, a, b);
}

// ---- The texts and the picture ----------------------------------------------

void ContentControl::ReceiveResultTranslated(const std::string& text) {
    const std::optional<CreatureFiles> result = ResultFiles();
    if (!result) return;
    ParseAndInjectStatsString(result->stats, text);
    result->translated_text = text;
    awaiting_result_text_translated = false;
    // Whichever of the three files comes last starts the check. If the picture and shared text are
    // already here, this text does it; otherwise a later receiver will.
    if (!awaiting_result_sprite && !awaiting_result_text_SHARED) ReceivedResultTextFilesAndMiniSprite();
}

void ContentControl::ReceiveResultShared(const std::string& text) {
    const std::optional<CreatureFiles> result = ResultFiles();
    if (!result) return;
    ParseAndInjectStatsString(result->stats, text);
    awaiting_result_text_SHARED = false;
    if (!awaiting_result_sprite && !awaiting_result_text_translated) ReceivedResultTextFilesAndMiniSprite();
}

void ContentControl::ReceiveResultMiniSprite(std::shared_ptr<engine::Sprite> sprite, const engine::Bytes& bytes) {
    const std::optional<CreatureFiles> result = ResultFiles();
    if (!result) return;
    result->picture = std::move(sprite);
    // The bytes are kept beside the decoded picture because the seed is taken from the file as it
    // came.
    result->picture_bytes = bytes;
    awaiting_result_sprite = false;
    if (!awaiting_result_text_translated && !awaiting_result_text_SHARED) ReceivedResultTextFilesAndMiniSprite();
}

void ContentControl::ReceivedResultTextFilesAndMiniSprite() {
    const std::optional<CreatureFiles> result = ResultFiles();
    if (!result) return;
    // Without seeds or a star count the creature cannot be checked or shown.
    if (const auto problem = ResultStatsProblem(result->stats)) return AbandonResult(*problem);
    // With middle bytes 3F and A0 the picture gives "3FA0", and the first seed must be exactly
    // that string, upper case included.
    const std::string hex = GetMiddleTwoBytesAsHexString(&result->picture_bytes);
    const std::string seed = ExtractSeeds(result->stats, 1);
    if (hex != seed) {
        // The switch silences only the message; a mismatch abandons the result either way.
        if (show_seed) {
            LogError("DANGER! mini_img_middle_bytes != seed (" + hex + " != " + seed + ") for '" + PickedPairName() + "'");
        }
        return AbandonResult("its picture does not match its seed");
    }
    // The draw waits for the checked stats because it needs the star count, and it must precede
    // the video request, which picks its file by the kind drawn.
    result_shiny = DrawShiny(StarsOf(result->stats));
    RequestResultVideo();
}

// ---- The video --------------------------------------------------------------

void ContentControl::RequestResultVideo() {
    if (!ResultFiles()) return;
    std::string_view tail;
    switch (result_shiny) {
        case draw_type::regular: tail = kVideoTail; break;
        case draw_type::golden: tail = kGoldenVideoTail; break;
        default:
            LogError("Unsupported Shiny Type");
            // Ends here because no tail was chosen, so there is no file to ask for.
            return AbandonResult("no video is made for its shiny kind");
    }
    const auto& [a, b] = result_pair;
    awaiting_result_video = true;
    // Calls Download with its own path instead of RequestFile, which would ask for the regular
    // video even after a golden draw.
    Download(ContentUrl(PairFilePath(a, b, tail)), a, b, request_type::result_video, add_at::rear_of_queue);
}

void ContentControl::ReceiveResultVideo(const engine::Bytes& bytes) {
    const std::optional<CreatureFiles> result = ResultFiles();
    if (!result) return;
    const bool golden = result_shiny == draw_type::golden;
    // The seed has to follow the same draw as the file: a golden video is checked against seed 3,
    // a regular one against seed 2.
    const auto failures = ResultVideoFailures(bytes, ExtractSeeds(result->stats, golden ? 3 : 2), PickedPairName());
    if (!failures.empty()) {
        if (show_seed) {
            for (const std::string& failure : failures) LogError(failure);
        }
        return AbandonResult("its video fails its checks");
    }
    // Written only after the checks pass, and before the receiver is told, so a refused video
    // never reaches the result's path.
    if (engine::Status written = engine::WriteFileAtomic(temp_result_video_path, bytes); !written) {
        return AbandonResult("its video cannot be written: " + written.error().message);
    }
    // The failing paths above need no such line, since AbandonResult lowers all the result's
    // flags.
    awaiting_result_video = false;
    ReceivedResultAll();
}

void ContentControl::ReceivedResultAll() {
    if (!ResultFiles()) return;
    if (const auto received = DownloadReceivers::Registered().result_received) received();
}

// ---- Recent results ---------------------------------------------------------

const ShinyHunterCacheEntry* ContentControl::GetFromShinyHunterCache(const std::string& animal_a,
                                                                     const std::string& animal_b) {
    return shiny_hunter_cache.Find(animal_a, animal_b);
}

// Call this while temp_result_video_path still holds this result's video: the next request deletes
// or replaces that file. Special kinds are left out because a later hit serves its video as a
// regular one.
void ContentControl::TryCacheForShinyHunters(const CreatureStats& downloaded_stats) {
    const std::optional<CreatureFiles> result = ResultFiles();
    if (!result) return;
    if (result_shiny != draw_type::regular) {
        engine::Debug::Log("don't cache: special material!");
        return;
    }
    // Stored under the animals as picked, the same form in which SendRequestResult looks them up.
    shiny_hunter_cache.Add({result->picture, downloaded_stats, result->picture_bytes, result_picks.first, result_picks.second},
                           temp_result_video_path, [](std::string line) { engine::Debug::Log(std::move(line)); });
}

// Gives names only until ClearResultRequests empties the picks, so messages that use it are built
// before the result is abandoned.
std::string ContentControl::PickedPairName() const { return result_picks.first + " x " + result_picks.second; }

std::string ContentControl::GetUniqueShinyVideoFileName() const { return shiny_hunter_cache.GetUniqueShinyVideoFileName(); }

}  // namespace zorbel
