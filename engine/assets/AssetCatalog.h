#pragma once
// The closed list of every asset in the pack. A key resolves only by exact
// match in this list, never by joining text onto a path: a key built from
// outside text (a move text, a peer's name) can never reach a file outside
// the pack, whatever it contains.
#include "engine/core/Result.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetCatalog {
public:
    // Every regular file below `root` becomes the key "Assets/" + its path
    // relative to `root`, with '/' separators ("Assets/TextFiles/a.txt").
    static Result<AssetCatalog> FromFolder(const std::filesystem::path& root);

    // False for an empty key and for one holding "..", a leading '/', '\\'
    // or NUL. Such a key is refused before the catalogue is consulted.
    static bool IsAcceptableKey(std::string_view key);

    // The file of an exact key, or nullptr when the key is refused or absent.
    const std::filesystem::path* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // All keys, sorted.
    std::vector<std::string> Keys() const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path, std::less<>> files_;
};

}  // namespace engine
