/*
 * Tests the message decode command of zorbel-tool by running the built program through a shell.
 * One test serialises a PacketCollection, passes the bytes as hex and compares the printed JSON
 * character by character; the other feeds handwritten hex and checks the exit codes.
 */
#include "multiplayer/PacketCollection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zorbel {
namespace {

struct ToolRun {
    int exit_code;
    std::string output;
};

// Runs zorbel-tool through the shell, with an optional text on its standard
// input; standard error is left out.
ToolRun RunTool(const std::string& arguments, const std::string& input = "") {
    // The input stands in single quotes, so it must hold no apostrophe; arguments are pasted
    // unquoted, so a caller quotes those with spaces itself.
    std::string command = "echo '" + input + "' | " + std::string(ZORBEL_BINARY_DIR) + "/app/zorbel-tool " +
                          arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    int status = pclose(pipe);
    // A pipeline's status is that of its last command, so this is the tool's code and not echo's;
    // -1 stands for an end without a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string Hex(const ByteArray& bytes) {
    std::string hex;
    char pair[3];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        hex += pair;
    }
    return hex;
}

TEST(MessageDecodeCommand, PrintsEveryKindAsJsonInBodyOrder) {
    StringDict stats;
    stats.Set("Name", "Tigeon");
    stats.Set("level", "3");
    PacketCollection body;
    body.AddString("type", "SyncCreatures");
    body.AddInt("slot", 2);
    body.AddBool("host_goes_first", true);
    body.AddByteArray("picture", {0x89, 0x50});
    body.collection.Set("names", std::vector<std::string>{"a", "b"});
    body.AddStringDict("stats", stats);

    ToolRun run = RunTool("message decode " + Hex(body.ConvertForOutgoing()));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, R"({
  "type": "SyncCreatures",
  "slot": 2,
  "host_goes_first": true,
  "picture": {
    "byte_array_length": 2,
    "hex": "8950"
  },
  "names": [
    "a",
    "b"
  ],
  "stats": {
    "Name": "Tigeon",
    "level": "3"
  }
}
)");
}

TEST(MessageDecodeCommand, ReportsBrokenInput) {
    // The heartbeat, then an entry with the unknown tag 6: the first entry is
    // still printed, and the exit code says the body is broken.
    ToolRun broken = RunTool("message decode '04000000747970650209000000486561727462656174 0100000078 06'");
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_EQ(broken.output, "{\n  \"type\": \"Heartbeat\"\n}\n");
    // Text that is not hex, by a wrong digit or an odd count of digits, gives 2, apart from the 1
    // of a broken body.
    EXPECT_EQ(RunTool("message decode 0g").exit_code, 2);
    EXPECT_EQ(RunTool("message decode 123").exit_code, 2);
    // A lone dash takes the hex from standard input, where echo adds a newline the tool has to
    // accept.
    ToolRun from_input = RunTool("message decode -", "04000000747970650209000000486561727462656174");
    EXPECT_EQ(from_input.exit_code, 0);
}

}  // namespace
}  // namespace zorbel
