#pragma once
// The journal's two file formats, as plain rules: the index "all_entries.txt"
// (one line per pair, newest first: "a + b = result name (stars)") and a pair's
// thumbnail file (a length byte N, N filler bytes, then a PNG).
#include "engine/core/Result.h"
#include "engine/io/Files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbel {

struct JournalEntry {
    std::string animal_a;  // as written in the index
    std::string animal_b;
    std::string result_name;  // lower case
    int32_t stars = 0;
    std::string animal_a_translated;  // taken when the index is loaded
    std::string animal_b_translated;
};

inline constexpr const char* journal_index_file = "all_entries.txt";
// The side of a thumbnail; the trade's previews use their own size.
inline constexpr int journal_thumbnail_side = 64;

// The index line of a pair: the result name is written in lower case.
std::string JournalLine(std::string_view animal_a, std::string_view animal_b, std::string_view result_name,
                        int32_t stars);

// The entry of a line in the form "a + b = name (digits)": the first animal up
// to the first " + ", the second up to the next " = ", the stars as decimal
// digits in parentheses at the very end. Nothing for any other line, and for
// a star count beyond 32 bits.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);

// The order in which the index names the pair, when one of its lines names it
// in either order; nothing for a pair the index does not hold.
std::optional<std::pair<std::string, std::string>> FindPairInIndex(const std::vector<std::string>& lines,
                                                                   std::string_view animal_a, std::string_view animal_b);

// The thumbnail file's name for a pair in that order.
std::string JournalThumbnailName(std::string_view animal_a, std::string_view animal_b);

// Where a pair's thumbnail lives in the journal's folder. The names come from
// the index file and the downloaded catalogue: one that is not a plain file
// name would name a file outside the folder, and gets none.
engine::Result<std::filesystem::path> JournalThumbnailPath(const std::filesystem::path& folder,
                                                           std::string_view animal_a, std::string_view animal_b);

// The thumbnail file's bytes: filler.size() (3 to 14), the filler, then the PNG.
engine::Bytes MakeJournalThumbnail(std::span<const uint8_t> filler, std::span<const uint8_t> png);

// The PNG inside a thumbnail file, whatever its filler holds; an error when the
// file is empty or shorter than its length byte says.
engine::Result<std::span<const uint8_t>> JournalThumbnailPicture(std::span<const uint8_t> file);

}  // namespace zorbel
