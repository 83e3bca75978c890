// The combining screen through the real zorbel binary against the content
// host on loopback: from the menu to the fuse screen, picking by label.
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

// The content tests' host runner, compiled into this program as well.
#include "tests/content/ContentHostProcess.cpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

struct Outcome {
    int exit_code = -1;
    std::string out, err;
};

class CombiningScreenScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};

    // A player of an earlier session on the roster of the two humans, cat and dog.
    void SetUp() override {
        ASSERT_TRUE(host.running());
        const std::string prefs = R"({"n_sessions": 3, "terms_accepted": 1, "age_gate": "is_adult",
            "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());
    }

    Outcome Run(const std::string& script) {
        const auto script_file = folder.path() / "script.txt";
        std::ofstream(script_file) << script;
        const auto err_file = folder.path() / "stderr.txt";
        const std::string command = std::string("'") + ZORBEL_BINARY_DIR + "/app/zorbel' --script '" + script_file.string() +
                                    "' --data '" + (folder.path() / "data").string() + "' --cache '" +
                                    (folder.path() / "cache").string() + "' --content '" + host.base_url() +
                                    "' --timeout 15 2>'" + err_file.string() + "' </dev/null";
        Outcome run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer;
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream err;
        err << std::ifstream(err_file).rdbuf();
        run.err = err.str();
        return run;
    }
};

TEST_F(CombiningScreenScript, FromTheMenuThroughTwoPicksToTheFuseScreen) {
    const Outcome run = Run(R"(expect "MAIN MENU"
tap "CREATE"
expect "PICK A DAD"
tap "CAT"
expect "NEXT >"
tap "NEXT >"
expect "PICK A MOM"
tap "DOG"
expect "NEXT >"
tap "NEXT >"
expect "GENERATING RESULT"
expect "cat + dog"
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // Both base videos came from the host and were kept.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cache" / "Cache" / "FullAnimals_Seperated" / "cat.mp4"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cache" / "Cache" / "FullAnimals_Seperated" / "dog (version).txt"));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("expected")));
}

}  // namespace
