// zorbel-tool record dump FILE / record make --stats STATS.json --image PICTURE OUT:
// creature records (saved creatures, the arena's cache) as JSON, and back.
#include "app/zorbel-tool/StatsJson.h"
#include "app/zorbel-tool/ToolCommand.h"
#include "content/WebPTextureLoader.h"
#include "core/AnimalImageStatsPair.h"
#include "core/CreatureRecord.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/Files.h"

#include <cstdio>
#include <optional>

namespace zorbel::tool {
namespace {

const char* FormatName(WebPTextureLoader::ImageFormat format) {
    switch (format) {
        case WebPTextureLoader::ImageFormat::Png: return "png";
        case WebPTextureLoader::ImageFormat::Webp: return "webp";
        case WebPTextureLoader::ImageFormat::Unknown: break;
    }
    return "unknown";
}

// Gives exit code 1, for trouble with a file or its content, so callers can report and leave in
// one statement. Wrong arguments print the usage and return 2 instead.
int Fail(const std::string& subject, const std::string& reason) {
    std::fprintf(stderr, "zorbel-tool: %s: %s\n", subject.c_str(), reason.c_str());
    return 1;
}

int DumpRecord(std::span<const std::string> args) {
    if (args.size() != 1) {
        std::fputs("usage: zorbel-tool record dump FILE\n", stderr);
        return 2;
    }
    const std::string& path = args[0];
    auto bytes = engine::ReadAllBytes(path);
    if (!bytes) return Fail(path, bytes.error().message);
    // A string_view need not end in a zero byte, so its length goes along as the precision of
    // %.*s, which has to be an int. These lines go to stderr and keep the JSON on stdout
    // parseable.
    auto warn = [&](std::string_view line) { std::fprintf(stderr, "zorbel-tool: %s: %.*s\n", path.c_str(),
                                                          static_cast<int>(line.size()), line.data()); };
    auto creature = BytesToCreatureSynchronous(*bytes, -1, warn);
    if (!creature) return Fail(path, "not a creature record: " + creature.error().message);

    // The reference points into the texture held through the creature's sprite, so `creature` must
    // outlive it. Width and height come from this texture, while format and byte count below come
    // from the picture bytes as stored.
    const engine::Texture2D& texture = *creature->image_sprite->texture();
    nlohmann::ordered_json dump;
    dump["stats"] = StatsToJson(creature->stats);
    dump["picture"] = {{"format", FormatName(WebPTextureLoader::DetectImageFormat(creature->mini_image_bytes))},
                       {"width", texture.width()},
                       {"height", texture.height()},
                       {"bytes", creature->mini_image_bytes.size()}};
    std::fputs(ToText(dump).c_str(), stdout);
    return 0;
}

// The stats file is one JSON object of texts, in the order the record keeps.
engine::Result<CreatureStats> ReadStatsJson(const std::string& path) {
    ZORBEL_TRY_ASSIGN(auto text, engine::ReadAllText(path));
    return StatsJsonReader::Read(text);
}

// The options and OUT may come in any order. Nothing is written until both inputs are read, the
// record is built and it has been read back.
int MakeRecord(std::span<const std::string> args) {
    std::optional<std::string> stats_path, image_path, out_path;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option with no value after it fails this test, and the OUT branch too because of its
        // dashes, so it ends in the usage text. A repeated option keeps the later value.
        if (args[i] == "--stats" && i + 1 < args.size()) {
            stats_path = args[++i];
        } else if (args[i] == "--image" && i + 1 < args.size()) {
            image_path = args[++i];
        } else if (!out_path && !args[i].starts_with("--")) {
            out_path = args[i];
        } else {
            // An empty out_path makes the check after the loop fail even when both options were
            // given. With `a b`, the first word becomes OUT and the second lands here.
            out_path.reset();
            break;
        }
    }
    if (!stats_path || !image_path || !out_path) {
        std::fputs("usage: zorbel-tool record make --stats STATS.json --image PICTURE OUT\n", stderr);
        return 2;
    }
    auto stats = ReadStatsJson(*stats_path);
    if (!stats) return Fail(*stats_path, stats.error().message);
    auto picture = engine::ReadAllBytes(*image_path);
    if (!picture) return Fail(*image_path, picture.error().message);
    auto record = CreatureToBytes(*picture, *stats);
    if (!record) return Fail(*out_path, record.error().message);
    // Write only what the game will read back as a creature.
    auto check = BytesToCreatureSynchronous(*record, -1);
    if (!check) return Fail(*image_path, check.error().message);
    // Writing comes last, so every earlier failure leaves an existing OUT as it was.
    engine::Status written = engine::WriteFileAtomic(*out_path, *record);
    if (!written) return Fail(*out_path, written.error().message);
    return 0;
}

// The constructor adds the command to Commands() during static initialisation, so main needs no
// mention of it.
const RegisterCommand kDump({"record", "dump", "FILE", DumpRecord});
const RegisterCommand kMake({"record", "make", "--stats STATS.json --image PICTURE OUT", MakeRecord});

}  // namespace
}  // namespace zorbel::tool
