/*
 * Wraps POSIX calls and std::filesystem so that failures come back as Status or Result values
 * carrying the path and the system's reason. Both WriteFileAtomic overloads and CopyFile end in
 * WriteBytesAtomic, which fills a TemporaryFile, syncs it, closes it and renames it over the
 * target; that order is what keeps the old file whole. A temporary file's name carries its
 * writer's process id, which RemoveLeftoverTemporaryFiles later reads back to tell abandoned files
 * from those still being written. Failed atomic writes and failed folder creation also go to
 * ReportWriteFault, while failed reads, listings and deletions are only returned.
 */
#include "engine/io/Files.h"

#include "engine/io/WriteFaults.h"
#include "engine/text/Text.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Takes the errno value as an argument, so a caller can save it before cleanup calls overwrite it.
Error SystemError(std::string_view what, const fs::path& path, int code) {
    return Error{std::string(what) + " '" + path.string() + "': " + std::strerror(code)};
}

Error FilesystemError(std::string_view what, const fs::path& path, const std::error_code& ec) {
    return Error{std::string(what) + " '" + path.string() + "': " + ec.message()};
}

// Shared by TemporaryFile, which builds names with it, and TemporaryFileWriter, which takes them
// apart; a change to the name's layout must be made in both.
constexpr std::string_view kTemporaryMark = ".tmp-";

// Closes the descriptor and removes the temporary file unless the rename took it.
class TemporaryFile {
public:
    // Created with mode 0666 so that the umask decides the final file's mode,
    // as for any file the program writes directly.
    explicit TemporaryFile(const fs::path& target) {
        // Shared by all threads of the process, so two writers of one target get different names.
        // It restarts at 0 in a new process, which may therefore meet leftovers of an earlier one
        // that had the same process id.
        static std::atomic<uint64_t> counter{0};
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            // The name extends the target's own path because rename cannot cross file systems; a
            // file in a general temporary folder might lie on another one.
            std::string name = target.string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
            // O_EXCL makes open fail on an existing name instead of writing into someone else's
            // file; the loop then tries the next number.
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) path_ = name;
            // Other errors, such as a missing folder or a full disk, would meet the next name too.
            // Stopping here leaves errno for the caller to report.
            if (fd_ < 0 && errno != EEXIST) break;
        }
    }
    ~TemporaryFile() {
        Close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // May be called repeatedly: with nothing open it returns 0. The descriptor is forgotten even
    // when close fails, since its number may already belong to another open file and a second
    // close would hit that one.
    int Close() {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }
    // To be called once the rename has succeeded; the destructor then has no name left to unlink.
    void Release() { path_.clear(); }

private:
    int fd_ = -1;
    // Non-empty only while a file of that name is this object's to remove; it stays empty when
    // opening failed.
    std::string path_;
};

// Returns false with errno set. Zero bytes succeed without a write, so empty contents give an
// empty file.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so the caller would otherwise report a stale
            // code.
            if (n == 0) errno = EIO;
            return false;
        }
        // write may take only part of the data; the loop goes on with the rest.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: without it a power cut may bring back the
// old directory entry after the new file's data hit the disk.
void SyncParentDirectory(const fs::path& target) {
    fs::path parent = target.parent_path();
    // A bare name such as "save.json" has an empty parent, which open would refuse; its folder is
    // the current one.
    if (parent.empty()) parent = ".";
    int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures here are not reported: the new file is already in place, and only its survival of a
    // power cut is less certain.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A write that did not happen is told to the World too (engine/io/WriteFaults.h).
Error WriteFailed(std::string_view what, const fs::path& path, int code) {
    ReportWriteFault(path, code);
    return SystemError(what, path, code);
}

// Every early return runs the destructor of temp, which closes and unlinks the unfinished file.
Status WriteBytesAtomic(const fs::path& path, const uint8_t* data, size_t size) {
    TemporaryFile temp(path);
    if (!temp.opened()) return WriteFailed("cannot create a temporary file beside", path, errno);
    if (!WriteAll(temp.fd(), data, size)) return WriteFailed("cannot write", temp.path(), errno);
    // Must precede the rename: otherwise a power cut could leave the target's name on a file whose
    // data never reached the disk.
    if (::fsync(temp.fd()) != 0) return WriteFailed("cannot flush", temp.path(), errno);
    // Closed by hand because some file systems report a failed write only at close, and the
    // destructor drops that result.
    if (temp.Close() != 0) return WriteFailed("cannot close", temp.path(), errno);
    if (::rename(temp.path().c_str(), path.c_str()) != 0) return WriteFailed("cannot replace", path, errno);
    temp.Release();
    SyncParentDirectory(path);
    return {};
}

bool AllDigits(std::string_view text) {
    // Ten digits are enough for the largest 32-bit process id, 2147483647, and keep std::stoll far
    // from overflow.
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writing process of a temporary file's name ("<target>.tmp-<pid>-<n>"),
// or 0 when the name is no such file's.
pid_t TemporaryFileWriter(std::string_view name) {
    // The last mark counts, as the target's own name may contain one. For "prefs.json.tmp-4321-0"
    // the mark is at 10, the tail is "4321-0", the dash is at 4 and the result is 4321.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view tail = name.substr(mark + kTemporaryMark.size());
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) || !AllDigits(tail.substr(dash + 1)))
        return 0;
    const long long pid = std::stoll(std::string(tail.substr(0, dash)));
    // Ten digits can still exceed pid_t: 9999999999 would be cut to some other process's id, so it
    // gives 0.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does but
// belongs to another user. The id must be positive, because kill takes 0 and negative values as
// process groups.
bool ProcessIsAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Advances past one UTF-8 character, so that '?' in a pattern stands for a
// character of the name, not a byte of it.
size_t NextCharacter(std::string_view text, size_t i) {
    // Moves by at least one byte even on malformed text, so the matching loops always end. For a
    // two-byte character C3 A9 it steps over both bytes.
    ++i;
    while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: the last '*' seen.
    size_t n = 0, p = 0;
    // star is the pattern position after the last '*', star_n the place in the name up to which
    // that '*' has swallowed.
    size_t star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = ++p;
            star_n = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            p = NextCharacter(pattern, p);
            n = NextCharacter(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last '*' swallows one more character and matching resumes after
            // it. With "*.json" and "a.b.json", the first '.' matches, 'b' fails against 'j', and
            // the star grows until it covers "a.b".
            p = star;
            n = star_n = NextCharacter(name, star_n);
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up; only trailing stars may remain, as they match nothing. An empty name
    // thus matches "*" but not "?".
    return p == pattern.size();
}

}  // namespace

Status WriteFileAtomic(const fs::path& path, std::string_view contents) {
    return WriteBytesAtomic(path, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

Status WriteFileAtomic(const fs::path& path, const Bytes& contents) {
    return WriteBytesAtomic(path, contents.data(), contents.size());
}

Result<Bytes> ReadAllBytes(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemError("cannot open", path, errno);
    Bytes bytes;
    uint8_t buffer[64 * 1024];
    // Reads until end of file rather than trusting a size asked beforehand, so a file that grows
    // or reports no size is still read whole.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, as close may change errno.
            int code = errno;
            ::close(fd);
            return SystemError("cannot read", path, code);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

Result<std::string> ReadAllText(const fs::path& path) {
    ZORBEL_TRY_ASSIGN(auto bytes, ReadAllBytes(path));
    return std::string(bytes.begin(), bytes.end());
}

Result<std::vector<std::string>> ReadAllLines(const fs::path& path) {
    ZORBEL_TRY_ASSIGN(auto text, ReadAllText(path));
    return SplitLines(text);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined counts as no file.
    // Symbolic links are followed.
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

fs::path XdgFolder(const char* variable, const char* fallback, const std::string& app) {
    // A variable set to an empty string counts as unset. Without HOME either, the folder is placed
    // under the current one.
    if (const char* value = std::getenv(variable); value && *value) return fs::path(value) / app;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback / app;
}

Status CreateDirectories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        // Only these categories carry errno numbers, which is what ReportWriteFault is given
        // elsewhere.
        if (ec.category() == std::generic_category() || ec.category() == std::system_category())
            ReportWriteFault(path, ec.value());
        return FilesystemError("cannot create the folder", path, ec);
    }
    return {};
}

bool IsPlainFileName(std::string_view name) {
    // The explicit length 2 keeps the NUL in the search set; built from the literal alone, the
    // view would end before it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

Status DeleteFile(const fs::path& path) {
    // unlink removes a symbolic link itself, not the file it points to.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return SystemError("cannot delete", path, errno);
    return {};
}

Status DeleteDirectory(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return FilesystemError("cannot delete the folder", path, ec);
    return {};
}

Status CopyFile(const fs::path& from, const fs::path& to) {
    // The source is read completely before anything is written, and the copy gets its mode from
    // the umask, not from the source.
    ZORBEL_TRY_ASSIGN(auto bytes, ReadAllBytes(from));
    return WriteFileAtomic(to, bytes);
}

Result<std::vector<std::string>> ListFiles(const fs::path& folder, std::string_view pattern) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return FilesystemError("cannot list the folder", folder, ec);
    std::vector<std::string> names;
    // A failed increment sets ec and makes the iterator equal to the end, so the loop stops and
    // the check after it reports the error.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return FilesystemError("cannot list the folder", folder, ec);
        // An entry whose type cannot be read is skipped; the next increment resets ec.
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    if (ec) return FilesystemError("cannot list the folder", folder, ec);
    // Directories are listed in no particular order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Result<size_t> RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return size_t{0};
    size_t removed = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, which the loop condition tests: one entry that cannot be examined
        // must not end the walk.
        std::error_code type_error;
        if (!it->is_regular_file(type_error)) continue;
        // A live writer (this process among them) may be about to rename its file.
        const pid_t writer = TemporaryFileWriter(it->path().filename().string());
        // The 0 test must come first, as kill(0, 0) would ask about this process's own group. An
        // id since taken by another process counts as alive, so the file stays.
        if (writer == 0 || ProcessIsAlive(writer)) continue;
        // A file that cannot be removed is left uncounted and the walk goes on.
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (ec) return FilesystemError("cannot look through the folder", folder, ec);
    return removed;
}

}  // namespace engine
