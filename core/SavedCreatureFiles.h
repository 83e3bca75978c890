#pragma once
// Which files of the persistent data folder are the player's saved creatures.
// One rule for every reader (the count toward the limit, the next id, the
// saved list), so a stray file neither counts nor blocks a save.
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

// The most creatures the player may keep.
inline constexpr int32_t kMaxSavedCreatures = 500;
// The largest record file the store reads: a creature's small picture (its
// download is capped at 1 MiB) and its texts fit many times over; anything
// larger is not one of ours and is refused before it is read.
inline constexpr uintmax_t kMaxSavedRecordBytes = 4 * 1024 * 1024;

// "creature_<id>.bytes" and "creature_<id>.mp4", the id in decimal.
std::string SavedCreatureFileName(int32_t id);
std::string SavedVideoFileName(int32_t id);

// The id a saved creature file is named by: "creature_" + a non-negative whole
// number written as the store writes it (no sign, no leading zero) + ".bytes".
// Any other name ("creature_old.bytes", "creature_007.bytes") is no creature.
std::optional<int32_t> SavedCreatureIdOf(std::string_view file_name);

// A saved id as the lists keep it (decimal text); nullopt for anything that is
// not a non-negative whole number.
std::optional<int32_t> ParseSavedId(std::string_view text);

// The ids of the saved creature files in the folder, in listing order.
engine::Result<std::vector<int32_t>> ListSavedCreatureIds(const std::filesystem::path& folder);

}  // namespace zorbel
