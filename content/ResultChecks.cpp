/*
 * Judges a downloaded result by its stats text and its video. The video checks gather failures as
 * lines of text instead of stopping at the first, so one call reports all that is wrong, and an
 * empty list means a pass. ResultVideoFailures puts the seed comparison in front of the lines from
 * VideoLimitFailures. The seed it compares is passed in; ExtractSeeds can pick one from the stats
 * by index.
 */
#include "content/ResultChecks.h"

#include "content/BaseVideoRequests.h"
#include "content/Mp4Parser.h"
#include "engine/text/DateTime.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"


namespace zorbel {

engine::Result<std::string> ExtractSeeds(const CreatureStats& stats, int index) {
    const std::string* seeds = stats.Find("seeds");
    if (!seeds) return engine::Error{"GetResultSeed: the stats have no seeds."};
    if (seeds->empty()) return engine::Error{"GetResultSeed: seed string is null or empty."};
    std::vector<std::string_view> items;
    std::string_view rest = *seeds;
    // The item is stored before the loop tests for the last comma, so the tail counts too: "a,,b"
    // gives "a", "" and "b", and a text without commas gives one item.
    for (;;) {
        const size_t comma = rest.find(',');
        items.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The sign is tested before the cast, which would turn -1 into a huge index. There is at least
    // one item here, so size() - 1 in the message cannot wrap.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        return engine::Error{"GetResultSeed: index " + std::to_string(index) + " is out of range (0\xE2\x80\x93" +
                             std::to_string(items.size() - 1) + ")."};
    }
    return std::string(engine::Trim(items[static_cast<size_t>(index)]));
}

std::vector<std::string> VideoLimitFailures(const engine::Bytes& video, std::string_view whose) {
    const std::string tail = ") for " + std::string(whose);
    std::vector<std::string> failures;
    if (video.size() > kMaxVideoBytes) {
        failures.push_back("DANGER! video_bytes.Length > 350kb (video_bytes.Length=" + std::to_string(video.size()) + tail);
    }
    // Unreadable boxes leave the defaults (no length, no frame, no codec), which fail the three checks below.
    const auto read = Mp4Parser::ReadMetadata(video);
    const Mp4Metadata metadata = read ? *read : Mp4Metadata{};
    // The match is exact, with no tolerance: 7001 ms fails just as 6 s does.
    if (metadata.Duration != std::chrono::seconds(7)) {
        const engine::TimeSpan length{metadata.Duration.count() * (engine::kTicksPerSecond / 1000)};
        failures.push_back("DANGER! video not 7 seconds long (duration=" + length.ToString() + tail);
    }
    if (metadata.Width != 544 || metadata.Height != 544) {
        failures.push_back("DANGER! video width/height not 544x544 (width=" + std::to_string(metadata.Width) +
                           ", height=" + std::to_string(metadata.Height) + tail);
    }
    // Codec is optional, and one without a value compares unequal to "hvc1", so it fails here too.
    if (metadata.Codec != "hvc1") failures.push_back("DANGER! video codec not hvc1 (codec=" + metadata.Codec.value_or("") + tail);
    return failures;
}

std::vector<std::string> ResultVideoFailures(const engine::Bytes& video, std::string_view seed, std::string_view pair) {
    const std::string whose = "result animal '" + std::string(pair) + "'";
    std::vector<std::string> failures;
    const std::string hex = GetMiddleTwoBytesAsHexString(video);
    // Compared as text, so the letter case of the hex digits counts.
    if (hex != seed) failures.push_back("DANGER! vid_middle_bytes != seed (" + hex + " != " + std::string(seed) + ") for " + whose);
    for (std::string& failure : VideoLimitFailures(video, whose)) failures.push_back(std::move(failure));
    return failures;
}

std::optional<std::string> ResultStatsProblem(const CreatureStats& stats) {
    if (!stats.Contains("seeds")) return "the stats have no \"seeds\"";
    const std::string stars = stats.Get("Stars");
    const std::optional<int32_t> count = engine::ParseInt32(stars);
    // The message spells the range out, so a change to kMinStars or kMaxStars needs the same
    // change there.
    if (!count || *count < kMinStars || *count > kMaxStars) {
        return "the stats' \"Stars\" (" + stars + ") is not a whole number from 1 to 22";
    }
    return std::nullopt;
}

}  // namespace zorbel
