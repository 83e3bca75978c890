// zorbel-tool mp4 info FILE: the facts the game checks a downloaded video by,
// as its reader sees them.
#include "app/zorbel-tool/StatsJson.h"
#include "app/zorbel-tool/ToolCommand.h"
#include "content/Mp4Parser.h"
#include "engine/io/Files.h"

#include <cstdio>

namespace zorbel::tool {
namespace {

int Mp4Info(std::span<const std::string> args) {
    if (args.size() != 1) {
        std::fputs("usage: zorbel-tool mp4 info FILE\n", stderr);
        return 2;
    }
    auto bytes = engine::ReadAllBytes(args[0]);
    if (!bytes) {
        std::fprintf(stderr, "zorbel-tool: %s: %s\n", args[0].c_str(), bytes.error().message.c_str());
        return 1;
    }
    auto meta = Mp4Parser::ReadMetadata(*bytes);
    if (!meta) {
        std::fprintf(stderr, "zorbel-tool: %s: cannot read the video's boxes: %s\n", args[0].c_str(),
                     meta.error().message.c_str());
        return 1;
    }
    // Empty or random bytes walk to no box at all: that is no video.
    if (!meta->HasMovieHeader) {
        std::fprintf(stderr, "zorbel-tool: %s: not a video: no movie header (moov/mvhd)\n", args[0].c_str());
        return 1;
    }
    nlohmann::ordered_json info;
    info["duration_ms"] = meta->Duration.count();
    info["width"] = meta->Width;
    info["height"] = meta->Height;
    info["sample_entry"] = meta->Codec ? nlohmann::ordered_json(*meta->Codec) : nlohmann::ordered_json(nullptr);
    std::fputs(ToText(info).c_str(), stdout);
    return 0;
}

const RegisterCommand kInfo({"mp4", "info", "FILE", Mp4Info});

}  // namespace
}  // namespace zorbel::tool
