// zorbel-tool is run as the built program, on files in a temporary folder.
#include "core/CreatureRecord.h"
#include "engine/io/Files.h"
#include "tests/content/PictureFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Gives each test a folder of its own, named after the process and the test, so that tests running
// at the same time don't share files. Inputs, records and the captured output of the tool all live
// there, and TearDown removes them.
class ZorbelTool : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zorbel-tool-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by a run that never reached TearDown is cleared
        // first.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    struct Run {
        int exit_code;
        std::string out;
        std::string err;
    };

    // Runs the tool to its end and returns its exit code and both output streams. Each argument is
    // wrapped in single quotes, so spaces and brackets pass unchanged, but an apostrophe would end
    // the quoting. The redirections create both files even if nothing is printed, and the next
    // call overwrites them, which is why their text is copied into Run.
    Run Tool(const std::vector<std::string>& args) {
        std::string command = ZORBEL_BINARY_DIR "/app/zorbel-tool";
        for (const std::string& arg : args) command += " '" + arg + "'";
        fs::path out = folder_ / "stdout", err = folder_ / "stderr";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::ReadAllText(out).value(),
                engine::ReadAllText(err).value()};
    }

    // Returns the full path, ready to be an argument of Tool. A failed write marks the test as
    // failed but doesn't stop it.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path path = folder_ / name;
        EXPECT_TRUE(engine::WriteFileAtomic(path, bytes).ok());
        return path.string();
    }
    // The characters go out byte for byte, so line ends and a byte order mark reach the tool as
    // the test spelled them.
    std::string Write(const std::string& name, const std::string& text) {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    fs::path folder_;
};

TEST_F(ZorbelTool, StatsParseMergesTextsInOrder) {
    // The first text has a byte order mark and CRLF line ends, the second neither; no trace of
    // them may show in the merged values.
    std::string shared = Write("shared.txt", "\xEF\xBB\xBF[Stars]\r\n5\r\n[Name]\r\nBlorp\r\n");
    std::string translated = Write("fr.txt", "[Name]\nBlorpe\n[Facts]\nUn fait.\n");
    Run run = Tool({"stats", "parse", shared, translated});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Name is in both texts, so its values are joined by a newline in argument order, while Facts,
    // new in the second, goes last. Parsing and dumping again drops the tool's whitespace, and
    // ordered_json keeps the key order, so that is checked too.
    EXPECT_EQ(ordered_json::parse(run.out).dump(), R"({"Stars":"5","Name":"Blorp\nBlorpe","Facts":"Un fait."})");

    EXPECT_NE(Tool({"stats", "parse", (folder_ / "missing.txt").string()}).exit_code, 0);
}

TEST_F(ZorbelTool, Mp4InfoReportsWhatTheReaderSees) {
    Run run = Tool({"mp4", "info", ZORBEL_SOURCE_DIR "/tests/content/data/hvc1_64x48_2s.mp4"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ordered_json::parse(run.out).dump(),
              R"({"duration_ms":2000,"width":64,"height":48,"sample_entry":"hvc1"})");

    // A box size of 1 says that a 64-bit size follows the type. Only one of its eight bytes is
    // here, so the file ends within the box header.
    Run cut = Tool({"mp4", "info", Write("cut.mp4", std::vector<uint8_t>{0, 0, 0, 1, 'm', 'o', 'o', 'v', 0})});
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_NE(cut.err.find("ends inside"), std::string::npos) << cut.err;

    // Bytes that walk to no movie header are no video.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
             {"empty.mp4", {}}, {"random.mp4", {0x3A, 0x11, 0x97, 0x00, 0x42, 0xE1, 0x5C}},
             {"free-box.mp4", {0, 0, 0, 8, 'f', 'r', 'e', 'e'}}}) {
        // Empty input has no box, seven bytes are too few for a box header, and the free box is
        // complete but holds no movie. All three must get this message and not the one for a cut
        // file.
        Run garbage = Tool({"mp4", "info", Write(name, bytes)});
        EXPECT_EQ(garbage.exit_code, 1) << name;
        EXPECT_NE(garbage.err.find("no movie header"), std::string::npos) << name << ": " << garbage.err;
    }
}

TEST_F(ZorbelTool, RecordMakeWritesWhatRecordDumpReads) {
    // The name has a letter outside ASCII and a surrogate pair, and the facts have control
    // characters, so the round trip covers text that needs more than plain copying.
    std::string stats = Write("stats.json", R"({"Stars":"5","Name":"Bl\u00f6rp \ud83d\udc09","Facts":"a\r\nb\tc"})");
    struct Case {
        const char* format;
        std::vector<uint8_t> picture;
    };
    // Both rounds use the same record path, so the PNG round also needs record make to replace an
    // existing file.
    for (const Case& c : {Case{"webp", fixtures::StripedWebP(3, 2)}, Case{"png", fixtures::StripedPng(3, 2)}}) {
        std::string picture = Write(std::string("picture.") + c.format, c.picture);
        std::string record = (folder_ / "creature_0.bytes").string();
        Run make = Tool({"record", "make", "--stats", stats, "--image", picture, record});
        ASSERT_EQ(make.exit_code, 0) << make.err;

        Run dump = Tool({"record", "dump", record});
        ASSERT_EQ(dump.exit_code, 0) << dump.err;
        // The empty format and the zero bytes are placeholders, filled in below for each case.
        // Assigning to existing keys keeps their places, which matters because ordered_json
        // compares objects in key order.
        ordered_json expected = ordered_json::parse(R"({"stats":{"Stars":"5","Name":"Bl\u00f6rp \ud83d\udc09",
            "Facts":"a\r\nb\tc"},"picture":{"format":"","width":3,"height":2,"bytes":0}})");
        expected["picture"]["format"] = c.format;
        expected["picture"]["bytes"] = c.picture.size();
        EXPECT_EQ(ordered_json::parse(dump.out), expected) << c.format;
    }
}

TEST_F(ZorbelTool, RefusesRecordsThatYieldNoCreature) {
    std::string stats = Write("stats.json", R"({"Name":"A"})");
    std::string jpeg = Write("picture.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1});
    std::string out = (folder_ / "out.bytes").string();

    Run make = Tool({"record", "make", "--stats", stats, "--image", jpeg, out});
    EXPECT_EQ(make.exit_code, 1);
    EXPECT_NE(make.err.find("neither PNG nor WebP"), std::string::npos) << make.err;
    // A refused picture must leave no output file behind.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(Tool({"record", "make", "--stats", Write("bad.json", "[1]"), "--image", jpeg, out}).exit_code, 1);
    // Leaving out --image is a wrong command line and gives 2, while input that is read and then
    // refused gives 1.
    EXPECT_EQ(Tool({"record", "make", "--stats", stats, out}).exit_code, 2);

    // Builds the record with the library directly, since record make has just refused this
    // picture; that way the check in record dump is reached on its own.
    auto jpeg_record = CreatureToBytes(engine::ReadAllBytes(jpeg).value(), {});
    Run dump = Tool({"record", "dump", Write("jpeg.bytes", jpeg_record.value())});
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_NE(dump.err.find("neither PNG nor WebP"), std::string::npos) << dump.err;

    // The key k comes with the value v and again with w. The dump has to fail and not pick one of
    // them.
    Run duplicate = Tool({"record", "dump", Write("dup.bytes", std::vector<uint8_t>{4, 0, 2, 0, 'k', 0, 2, 0, 'v', 0,
                                                                                   2, 0, 'k', 0, 2, 0, 'w', 0})});
    EXPECT_EQ(duplicate.exit_code, 1);
    EXPECT_NE(duplicate.err.find("twice"), std::string::npos) << duplicate.err;
}

TEST_F(ZorbelTool, IndexDumpShowsEntriesInFileOrderAndReportsSkippedOnes) {
    // Fields go by position: in the entry [3] the blank line is an empty first animal and not the
    // end of the entry, and the bracketed last line is its name and not a new header. The dates
    // differ in form and are passed on as text.
    std::string index = Write("quick_facts2.txt",
                              "[7]\n5\n3/14/2024 9:26:53 AM\n2\ncat\ndog\nBlorp\n\n"
                              "[8]\nfive\nx\n1\na\nb\nBad\n\n"
                              "[3]\n9\n14.03.2024 09:26:53\n1\n\nbee\n[not a header]\n\n");
    Run run = Tool({"index", "dump", index});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The entry 7 stays before 3, so the output isn't sorted by id, and the skipped 8 leaves the
    // exit code at 0.
    EXPECT_EQ(ordered_json::parse(run.out).dump(),
              R"([{"id":7,"stars":5,"date_saved":"3/14/2024 9:26:53 AM","level":2,"animal_a":"cat","animal_b":"dog","name":"Blorp"},)"
              R"({"id":3,"stars":9,"date_saved":"14.03.2024 09:26:53","level":1,"animal_a":"","animal_b":"bee","name":"[not a header]"}])");
    // The line given is that of the header [8], the ninth, and not the tenth, where the faulty
    // stars stand.
    EXPECT_NE(run.err.find("line 9: the entry [8] has stars that are not a whole number"), std::string::npos) << run.err;

    EXPECT_EQ(Tool({"index", "dump", (folder_ / "missing.txt").string()}).exit_code, 1);
}

}  // namespace
}  // namespace zorbel
