// The saved creatures' videos as the menu's clips: which there are, and the
// colours each recolours the menu with, given to the video player at start-up.
#include "battle/rules/ShinyKind.h"
#include "content/VideoDriverNew.h"
#include "core/CreatureRecord.h"
#include "core/SavedGridControl.h"
#include "engine/io/Files.h"
#include "engine/text/Numbers.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SavedCreatureVideos() {
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (saved_grid == nullptr || saved_grid->saved_videos_folder.empty()) return {};
    auto names = engine::ListFiles(saved_grid->saved_videos_folder, "*.mp4");
    if (!names) return {};
    std::vector<std::string> paths;
    for (const std::string& name : *names) paths.push_back((fs::path(saved_grid->saved_videos_folder) / name).string());
    return paths;
}

// The colour text a saved creature's clip recolours the menu with, read from
// its record's stats alone: its picture is never decoded, so choosing the
// menu's clips makes no texture.
engine::Result<std::string> SavedCreatureColorString(const std::string& video_path) {
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (saved_grid == nullptr) return engine::Error{"no saved_grid to find the saved creatures"};
    std::string id = fs::path(video_path).stem().string();
    if (id.starts_with("creature_")) id.erase(0, 9);
    const std::optional<int32_t> save_id = engine::ParseInt32(id);
    if (!save_id) return engine::Error{"the saved video " + fs::path(video_path).filename().string() + " names no creature"};
    const fs::path record_file = fs::path(saved_grid->saved_animals_folder) / ("creature_" + std::to_string(*save_id) + ".bytes");
    auto bytes = engine::ReadAllBytes(record_file);
    if (!bytes) return engine::Error{bytes.error().message};
    auto record = ReadCreatureRecord(*bytes);
    if (!record) return engine::Error{record.error().message};
    return record->stats.Get(ShinyKindOf(record->stats.Get("Shiny")).colour_scheme);
}

}  // namespace
}  // namespace zorbel

ZORBEL_GIVES_SAVED_CLIPS(&zorbel::SavedCreatureVideos, &zorbel::SavedCreatureColorString);
