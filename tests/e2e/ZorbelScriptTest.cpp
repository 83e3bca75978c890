// Scripts run through the real zorbel binary on the engine's demo scene, on
// the real clock, with data and cache in a temporary folder.
#include "tests/support/TestWorld.h"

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
using ::testing::Not;

struct Outcome {
    int exit_code = -1;
    std::string out, err;
};

class ZorbelScript : public ::testing::Test {
protected:
    Outcome RunScript(const std::string& script, const std::string& extra_options = "") {
        const auto script_file = folder_.path() / "script.txt";
        std::ofstream(script_file) << script;
        const auto err_file = folder_.path() / "stderr.txt";
        const std::string command = std::string("'") + ZORBEL_BINARY_DIR + "/app/zorbel' --script '" +
                                    script_file.string() + "' --data '" + (folder_.path() / "data").string() +
                                    "' --cache '" + (folder_.path() / "cache").string() +
                                    "' --set start_scene=Demo " + extra_options +
                                    " 2>'" + err_file.string() + "' </dev/null";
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

    engine::testing::TempFolder folder_;
};

TEST_F(ZorbelScript, APassingScriptTapsTypesAndExpects) {
    const Outcome run = RunScript(R"(# the demo scene's buttons change its status line
expect "Tap a button"
tap "Say hello"
expect "Hello!"
tap 2
expect "Goodbye!"
tap 3
type "Ada"
expect "[3] <Ada>"
wait 0.1
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("[1] Say hello\n[2] Say goodbye\n"));
    EXPECT_THAT(run.out, HasSubstr("Goodbye!"));
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));
}

TEST_F(ZorbelScript, AFailingExpectEndsTheRunWithTheScreenPrinted) {
    const Outcome run = RunScript("tap \"Say hello\"\nexpect \"Hello!\"\nexpect \"Not on this screen\"\ntap 1\n",
                              "--timeout 0.5");
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("expected \"Not on this screen\" on the screen"));
    // The screen as it stood when the expectation failed ends the output.
    EXPECT_TRUE(run.out.ends_with("Hello!\n[1] Say hello\n[2] Say goodbye\n[3] <Your name>\n")) << run.out;
}

TEST_F(ZorbelScript, BadScriptsAndTapsAreReported) {
    struct Case {
        const char* script;
        int exit_code;
        const char* message;
    };
    const Case cases[] = {
        {"screen\njump 3\n", 2, "line 2: unknown command: jump 3"},
        {"tap \"Say hello\n", 2, "line 1: expected a quoted text"},
        {"tap 9\n", 1, "no button 9 on the screen"},
        {"tap \"Fly\"\n", 1, "no button \"Fly\" on the screen"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunScript(c.script);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.script << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.script;
    }
}

}  // namespace
