/*
 * Builds and parses the lines of the journal's index and the bytes of its thumbnail files, without
 * touching the disk or keeping state. ParseJournalLine takes apart the form that JournalLine
 * writes, and FindPairInIndex uses it to recover the order in which a pair was recorded. That
 * order matters because JournalThumbnailName joins the names as given, so swapped names lead to a
 * different file.
 */
#include "menus/JournalIndex.h"

#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

namespace zorbel {

std::string JournalLine(std::string_view animal_a, std::string_view animal_b, std::string_view result_name,
                        int32_t stars) {
    std::string line;
    line.append(animal_a).append(" + ").append(animal_b).append(" = ").append(engine::ToLower(result_name));
    line.append(" (").append(std::to_string(stars)).append(")");
    return line;
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
    // The leftmost separators are the only ones that can match: the later
    // parts of the pattern accept anything the earlier ones would give up.
    const size_t plus = line.find(" + ");
    if (plus == std::string_view::npos) return std::nullopt;
    // In "cat + dog = catdog (3)" plus is 3 and equals is 9, so the second animal is the 3
    // characters from 6 on.
    const size_t equals = line.find(" = ", plus + 3);
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(equals + 3);
    if (!rest.ends_with(')')) return std::nullopt;
    // The last " (" is taken, so a result name may hold brackets itself. For "catdog (3)" open is
    // 6, and the digits are 10 - 6 - 3 = 1 character long.
    const size_t open = rest.rfind(" (");
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view digits = rest.substr(open + 2, rest.size() - open - 3);
    if (digits.empty()) return std::nullopt;
    // Signs and spaces are refused here, so "(-1)" is no entry.
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const std::optional<int32_t> stars = engine::ParseInt32(digits);
    if (!stars) return std::nullopt;
    JournalEntry entry;
    entry.animal_a = std::string(line.substr(0, plus));
    entry.animal_b = std::string(line.substr(plus + 3, equals - plus - 3));
    entry.result_name = std::string(rest.substr(0, open));
    entry.stars = *stars;
    return entry;
}

std::optional<std::pair<std::string, std::string>> FindPairInIndex(const std::vector<std::string>& lines,
                                                                   std::string_view animal_a, std::string_view animal_b) {
    for (const std::string& line : lines) {
        const std::optional<JournalEntry> entry = ParseJournalLine(line);
        if (!entry) continue;
        const bool same = entry->animal_a == animal_a && entry->animal_b == animal_b;
        const bool reversed = entry->animal_a == animal_b && entry->animal_b == animal_a;
        // The first matching line wins, and its own order is returned, not the caller's.
        if (same || reversed) return std::make_pair(entry->animal_a, entry->animal_b);
    }
    return std::nullopt;
}

std::string JournalThumbnailName(std::string_view animal_a, std::string_view animal_b) {
    return std::string(animal_a) + " + " + std::string(animal_b) + ".bytes";
}

engine::Result<std::filesystem::path> JournalThumbnailPath(const std::filesystem::path& folder,
                                                           std::string_view animal_a, std::string_view animal_b) {
    // Each name is checked by itself, before the two are joined into one file name.
    for (const std::string_view name : {animal_a, animal_b}) {
        if (!engine::IsPlainFileName(name)) {
            return engine::Error{"the animal name \"" + std::string(name) + "\" cannot name a file in the journal's folder"};
        }
    }
    return folder / JournalThumbnailName(animal_a, animal_b);
}

engine::Bytes MakeJournalThumbnail(std::span<const uint8_t> filler, std::span<const uint8_t> png) {
    engine::Bytes file;
    file.reserve(1 + filler.size() + png.size());
    // One byte holds the length, so the filler may not exceed 255 bytes.
    file.push_back(static_cast<uint8_t>(filler.size()));
    file.insert(file.end(), filler.begin(), filler.end());
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

engine::Result<std::span<const uint8_t>> JournalThumbnailPicture(std::span<const uint8_t> file) {
    if (file.empty()) return engine::Error{"the thumbnail file is empty"};
    // The length byte counts too: a first byte of 5 skips 6 bytes, and a 6-byte file gives an
    // empty picture.
    const size_t skip = 1 + static_cast<size_t>(file[0]);
    if (file.size() < skip) {
        return engine::Error{"the thumbnail file has " + std::to_string(file.size()) + " bytes, fewer than its " +
                             std::to_string(skip) + " header bytes"};
    }
    // This is a view into the caller's bytes, which must outlive it.
    return file.subspan(skip);
}

}  // namespace zorbel
