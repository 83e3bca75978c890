// zorbel-tool is run as the built program, on files in a temporary folder.
#include "core/CreatureRecord.h"
#include "engine/io/Files.h"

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

class ZorbelTool : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zorbel-tool-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    struct Run {
        int exit_code;
        std::string out;
        std::string err;
    };

    Run Tool(const std::vector<std::string>& args) {
        std::string command = ZORBEL_BINARY_DIR "/app/zorbel-tool";
        for (const std::string& arg : args) command += " '" + arg + "'";
        fs::path out = folder_ / "stdout", err = folder_ / "stderr";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, engine::ReadAllText(out).value(),
                engine::ReadAllText(err).value()};
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path path = folder_ / name;
        EXPECT_TRUE(engine::WriteFileAtomic(path, bytes).ok());
        return path.string();
    }
    std::string Write(const std::string& name, const std::string& text) {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    fs::path folder_;
};

TEST_F(ZorbelTool, StatsParseMergesTextsInOrder) {
    std::string shared = Write("shared.txt", "\xEF\xBB\xBF[Stars]\r\n5\r\n[Name]\r\nBlorp\r\n");
    std::string translated = Write("fr.txt", "[Name]\nBlorpe\n[Facts]\nUn fait.\n");
    Run run = Tool({"stats", "parse", shared, translated});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ordered_json::parse(run.out).dump(), R"({"Stars":"5","Name":"Blorp\nBlorpe","Facts":"Un fait."})");

    EXPECT_NE(Tool({"stats", "parse", (folder_ / "missing.txt").string()}).exit_code, 0);
}

TEST_F(ZorbelTool, Mp4InfoReportsWhatTheReaderSees) {
    Run run = Tool({"mp4", "info", ZORBEL_SOURCE_DIR "/tests/content/data/hvc1_64x48_2s.mp4"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ordered_json::parse(run.out).dump(),
              R"({"duration_ms":2000,"width":64,"height":48,"sample_entry":"hvc1"})");

    Run cut = Tool({"mp4", "info", Write("cut.mp4", std::vector<uint8_t>{0, 0, 0, 1, 'm', 'o', 'o', 'v', 0})});
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_NE(cut.err.find("ends inside"), std::string::npos) << cut.err;
}

}  // namespace
}  // namespace zorbel
