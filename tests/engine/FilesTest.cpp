/*
 * Exercises the file helpers on a real temporary folder, made anew for each test and deleted
 * afterwards. The main promise under test is that an atomic write either replaces the target whole
 * or leaves it as it was, with no temporary file in either case. Other tests cover line splitting,
 * name patterns, missing paths and the sweep of temporaries left by processes that are gone. Most
 * set files up through WriteFileAtomic, so a fault there shows in many tests.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorbel-files-XXXXXX").string();
        // mkdtemp fills in the X characters within the string itself, so pattern holds the real
        // folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Caps the size of any file this process writes, so that a large write fails
// part-way, as it would on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the code under test can report.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers just the soft limit: a process without privileges could not raise a lowered hard
        // limit again.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both the limit and the signal handler, as they apply to the whole process and
    // would affect later tests.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(FilesTest, WriteReplacesWholeAndReadsBack) {
    const fs::path file = dir_ / "prefs.json";
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string_view("first version")));
    // The zero byte in the middle shows that content is handled by length, not as a C string.
    ASSERT_TRUE(engine::WriteFileAtomic(file, engine::Bytes{'s', 'e', 'c', 0, 'd'}));
    auto bytes = engine::ReadAllBytes(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (engine::Bytes{'s', 'e', 'c', 0, 'd'}));
    EXPECT_EQ(*engine::ListFiles(dir_), std::vector<std::string>{"prefs.json"});  // no temporary left

    // umask can be read only by setting it, so a value is set and the old one put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // With a mask of 022, for example, 0666 becomes 0644.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0666 & ~mask));  // as for a file written directly
}

TEST_F(FilesTest, FailedWriteLeavesOldFileWholeAndNoTemporary) {
    const fs::path file = dir_ / "record.bytes";
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string_view("the good old record")));
    {
        // The inner scope lifts the limit before the checks that follow. The write is 1048576
        // bytes against a limit of 4096, so it fails after a part has been written.
        FileSizeLimit limit(4096);
        auto status = engine::WriteFileAtomic(file, std::string(1 << 20, 'x'));
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().message.find("cannot write"), std::string::npos) << status.error().message;
    }
    EXPECT_EQ(*engine::ReadAllText(file), "the good old record");
    EXPECT_EQ(*engine::ListFiles(dir_), std::vector<std::string>{"record.bytes"});
}

TEST_F(FilesTest, FailedRenameLeavesTargetAndNoTemporary) {
    // A non-empty folder in the target's place cannot be replaced by a file.
    const fs::path target = dir_ / "busy";
    ASSERT_TRUE(engine::CreateDirectories(target));
    ASSERT_TRUE(engine::WriteFileAtomic(target / "inside.txt", std::string_view("kept")));
    auto status = engine::WriteFileAtomic(target, std::string_view("new"));
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().message.find("cannot replace"), std::string::npos) << status.error().message;
    EXPECT_EQ(*engine::ReadAllText(target / "inside.txt"), "kept");
    // The folder "busy" is still there, but ListFiles reports files alone, so an empty list means
    // no temporary was left.
    EXPECT_TRUE(engine::ListFiles(dir_)->empty());
}

TEST_F(FilesTest, ReadAllLinesSplitsAtEveryLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR, LF and CR LF each end one line. A line end at the very end of the text adds no empty
    // line after it, so "one\n" is one line and "\r\r" is two empty ones.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
        {"\r\r", {"", ""}},
    };
    const fs::path file = dir_ / "lines.txt";
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.text));
        auto lines = engine::ReadAllLines(file);
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines) << testing::PrintToString(c.text);
    }
}

TEST_F(FilesTest, ListFilesMatchesPatternsSortedAndSkipsFolders) {
    for (const char* name : {"creature_2.bytes", "creature_10.bytes", "creature_.bytes", "Creature_3.bytes",
                             "creature_4.bytes.bak", "notes.txt", "\xC3\xA9t\xC3\xA9.txt"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(dir_ / name, std::string_view("x")));
    }
    // Its name fits the first pattern, so it would appear in that result if folders were not
    // skipped.
    ASSERT_TRUE(engine::CreateDirectories(dir_ / "creature_9.bytes"));

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // Names sort by their bytes, not by number: '.' comes before '1' and '1' before '2', so
    // creature_10 precedes creature_2. Case matters, '*' may match nothing, and '?' needs exactly
    // one character, which rules out both creature_.bytes and creature_10.bytes.
    const Case cases[] = {
        {"creature_*.bytes", {"creature_.bytes", "creature_10.bytes", "creature_2.bytes"}},
        {"creature_?.bytes", {"creature_2.bytes"}},
        {"*.txt", {"notes.txt", "\xC3\xA9t\xC3\xA9.txt"}},
        {"?t?.txt", {"\xC3\xA9t\xC3\xA9.txt"}},  // '?' is one character, not one byte
        {"*.*.*", {"creature_4.bytes.bak"}},
        {"notes.txt", {"notes.txt"}},
        {"nothing*", {}},
    };
    for (const auto& c : cases) {
        auto names = engine::ListFiles(dir_, c.pattern);
        ASSERT_TRUE(names);
        EXPECT_EQ(*names, c.names) << c.pattern;
    }
    EXPECT_EQ(engine::ListFiles(dir_)->size(), 7u);
}

TEST_F(FilesTest, MissingThingsAreErrorsOrNoOps) {
    EXPECT_FALSE(engine::ReadAllBytes(dir_ / "missing"));
    EXPECT_FALSE(engine::ListFiles(dir_ / "missing"));
    EXPECT_FALSE(engine::CopyFile(dir_ / "missing", dir_ / "copy"));
    EXPECT_FALSE(engine::FileExists(dir_ / "copy"));
    // Deleting what is not there counts as success, whereas reading, listing or copying it is an
    // error.
    EXPECT_TRUE(engine::DeleteFile(dir_ / "missing"));
    EXPECT_TRUE(engine::DeleteDirectory(dir_ / "missing"));
}

TEST_F(FilesTest, CopyAndDelete) {
    ASSERT_TRUE(engine::CreateDirectories(dir_ / "a" / "b"));
    ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "a" / "b" / "f", std::string_view("data")));
    ASSERT_TRUE(engine::CopyFile(dir_ / "a" / "b" / "f", dir_ / "g"));
    EXPECT_EQ(*engine::ReadAllText(dir_ / "g"), "data");
    ASSERT_TRUE(engine::DeleteFile(dir_ / "g"));
    EXPECT_FALSE(engine::FileExists(dir_ / "g"));
    // The folder still holds b/f, so the delete has to take the whole tree.
    ASSERT_TRUE(engine::DeleteDirectory(dir_ / "a"));
    EXPECT_FALSE(engine::DirectoryExists(dir_ / "a"));
}

// What writes killed part-way left behind goes; the files of writers still
// running (this process's among them) and everything else stay.
TEST_F(FilesTest, LeftoverTemporaryFilesOfGoneWritersAreSwept) {
    const std::string dead = std::to_string(std::numeric_limits<int32_t>::max());  // above any pid_max
    const std::string live = std::to_string(::getpid());
    ASSERT_TRUE(engine::CreateDirectories(dir_ / "SavedAnimals"));
    // A temporary is named after its target, then ".tmp-", the writer's process id and a number. A
    // file goes if the name fits completely and no such process runs; the last two entries lack a
    // proper number and stay.
    const std::pair<fs::path, bool> files[] = {  // path, removed
        {dir_ / ("prefs.json.tmp-" + dead + "-0"), true},
        {dir_ / "SavedAnimals" / ("creature_3.bytes.tmp-" + dead + "-17"), true},
        {dir_ / ("prefs.json.tmp-" + live + "-4"), false},
        {dir_ / "prefs.json", false},
        {dir_ / "notes.tmp-later", false},
        {dir_ / ("prefs.json.tmp-" + dead), false},
        {dir_ / ("prefs.json.tmp-" + dead + "-x"), false},
    };
    for (const auto& [path, removed] : files) ASSERT_TRUE(engine::WriteFileAtomic(path, std::string_view("x")));
    auto swept = engine::RemoveLeftoverTemporaryFiles(dir_);
    ASSERT_TRUE(swept) << swept.error().message;
    // The count of 2 includes the file in SavedAnimals, so the sweep goes into subfolders.
    EXPECT_EQ(*swept, 2u);
    for (const auto& [path, removed] : files) EXPECT_EQ(engine::FileExists(path), !removed) << path;
    // A folder that does not exist has nothing to sweep and is no error.
    EXPECT_EQ(*engine::RemoveLeftoverTemporaryFiles(dir_ / "missing"), 0u);
}

}  // namespace
