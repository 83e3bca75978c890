#pragma once
// Files and folders. Every file the game writes goes through WriteFileAtomic,
// so a crash mid-write never leaves half a file in place of a good one.
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

// Writes to a temporary file beside the target, flushes it to disk and renames
// it over the target. On failure the old file (if any) is left whole.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);
Status WriteFileAtomic(const std::filesystem::path& path, const Bytes& contents);

Result<Bytes> ReadAllBytes(const std::filesystem::path& path);
Result<std::string> ReadAllText(const std::filesystem::path& path);
// Lines split at LF, CRLF or CR; no trailing empty line for a final newline.
Result<std::vector<std::string>> ReadAllLines(const std::filesystem::path& path);

bool FileExists(const std::filesystem::path& path);
// Whether a name that came from outside (a download, a stored list) names a
// file inside the folder it is joined to: not empty, "." or "..", and without
// a path separator or a NUL.
bool IsPlainFileName(std::string_view name);
bool DirectoryExists(const std::filesystem::path& path);
Status CreateDirectories(const std::filesystem::path& path);
Status DeleteFile(const std::filesystem::path& path);       // a missing file is not an error
Status DeleteDirectory(const std::filesystem::path& path);  // recursive; missing is not an error
Status CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);  // atomic at `to`

// Removes, in the folder and below it, the temporary files of atomic writes
// that never finished ("<name>.tmp-<pid>-<n>", their process gone: a crash or
// a kill mid-write). Returns how many went.
Result<size_t> RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

// A folder of the user's, as the XDG base-directory rules place it: $VARIABLE/app
// when the variable is set, else $HOME/fallback/app ("XDG_STATE_HOME", ".local/state").
std::filesystem::path XdgFolder(const char* variable, const char* fallback, const std::string& app);

// File names (not paths) in the folder matching a pattern of '*' and '?', sorted.
Result<std::vector<std::string>> ListFiles(const std::filesystem::path& folder, std::string_view pattern = "*");

}  // namespace engine
