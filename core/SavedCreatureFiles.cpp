/*
 * Turns saved ids into file names and back, so that each id has exactly one record name. Listing a
 * folder asks for a broad pattern first and then passes each name through the strict parser, which
 * drops names that merely look alike.
 */
#include "core/SavedCreatureFiles.h"

#include "engine/io/Files.h"
#include "engine/text/Numbers.h"

namespace zorbel {
namespace {

constexpr std::string_view kPrefix = "creature_";
constexpr std::string_view kRecordExtension = ".bytes";

}  // namespace

std::string SavedCreatureFileName(int32_t id) { return std::string(kPrefix) + std::to_string(id) + ".bytes"; }

std::string SavedVideoFileName(int32_t id) { return std::string(kPrefix) + std::to_string(id) + ".mp4"; }

std::optional<int32_t> SavedCreatureIdOf(std::string_view file_name) {
    if (!file_name.starts_with(kPrefix) || !file_name.ends_with(kRecordExtension)) return std::nullopt;
    // "creature_12.bytes" has 17 characters; less 9 for the prefix and 6 for the extension, 2
    // remain: "12". Prefix and extension cannot overlap, so the subtraction never wraps.
    std::string_view digits = file_name.substr(kPrefix.size(), file_name.size() - kPrefix.size() - kRecordExtension.size());
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    // Checked by hand so that a sign is refused here, whatever the number parser accepts.
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return engine::ParseInt32(digits);
}

std::optional<int32_t> ParseSavedId(std::string_view text) {
    auto id = engine::ParseInt32(text);
    if (!id || *id < 0) return std::nullopt;
    return id;
}

engine::Result<std::vector<int32_t>> ListSavedCreatureIds(const std::filesystem::path& folder) {
    ZORBEL_TRY_ASSIGN(auto names, engine::ListFiles(folder, "creature_*.bytes"));
    std::vector<int32_t> ids;
    ids.reserve(names.size());
    for (const std::string& name : names) {
        if (auto id = SavedCreatureIdOf(name)) ids.push_back(*id);
    }
    return ids;
}

}  // namespace zorbel
