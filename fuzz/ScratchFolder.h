#pragma once
// An empty folder for a target whose input is a file the game reads from
// disk: emptied on every call, removed when the process ends. In memory where
// there is such a folder, since the game syncs every write to disk.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zorbel::fuzz {

inline const std::filesystem::path& EmptyScratchFolder(std::string_view target) {
    namespace fs = std::filesystem;
    static const fs::path folder = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                                   ("zorbel-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
    static const struct Cleanup {
        ~Cleanup() { fs::remove_all(folder); }
    } cleanup;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace zorbel::fuzz
