/*
 * Lists an asset folder once and answers key lookups from that list. FromFolder walks the tree and
 * stores each regular file under a key built from its relative path; Find and Keys then read the
 * stored map without going to the disk, so files added later are not seen. The same key rules
 * apply when files are stored and when they are looked up.
 */
#include "engine/assets/AssetCatalog.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

Result<AssetCatalog> AssetCatalog::FromFolder(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        return Error{"asset pack folder not found: " + root.string()};
    }
    AssetCatalog catalog;
    catalog.root_ = root;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
    if (ec) return Error{"cannot list the asset pack " + root.string() + ": " + ec.message()};
    for (; it != end; it.increment(ec)) {
        if (ec) return Error{"cannot list the asset pack " + root.string() + ": " + ec.message()};
        if (!it->is_regular_file(ec)) continue;
        // A file ui/menu.json under the root becomes "Assets/ui/menu.json". The generic form uses
        // forward slashes on every platform, which matters because keys with backslashes are
        // refused.
        std::string key = "Assets/" + fs::relative(it->path(), root, ec).generic_string();
        if (ec || !IsAcceptableKey(key)) continue;  // a file name the key rules could never reach
        catalog.files_.emplace(std::move(key), it->path());
    }
    return catalog;
}

bool AssetCatalog::IsAcceptableKey(std::string_view key) {
    if (key.empty() || key.front() == '/') return false;
    // Matches two dots anywhere, so a plain file name such as "a..b.png" is refused as well as a
    // parent step.
    if (key.find("..") != std::string_view::npos) return false;
    if (key.find('\\') != std::string_view::npos) return false;
    if (key.find('\0') != std::string_view::npos) return false;
    return true;
}

const fs::path* AssetCatalog::Find(std::string_view key) const {
    if (!IsAcceptableKey(key)) return nullptr;
    auto it = files_.find(key);
    // The pointer leads into the catalog's own map, so it must not outlive the catalog.
    return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetCatalog::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(files_.size());
    for (const auto& [key, path] : files_) keys.push_back(key);
    return keys;
}

}  // namespace engine
