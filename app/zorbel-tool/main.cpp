// zorbel-tool: inspects and makes the game's files and messages, for players'
// support and for tests.  Usage: zorbel-tool GROUP COMMAND [ARGS...]
#include "app/zorbel-tool/ToolCommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zorbel::tool {

// The list is built on the first call, so RegisterCommand objects in other files can add to it
// whatever order the files are initialised in.
std::vector<ToolCommand>& Commands() {
    static std::vector<ToolCommand> commands;
    return commands;
}

}  // namespace zorbel::tool

namespace {

int PrintUsage(FILE* out) {
    std::fputs("usage: zorbel-tool GROUP COMMAND [ARGS...]\n", out);
    for (const auto& command : zorbel::tool::Commands())
        std::fprintf(out, "  %s %s %s\n", command.group.c_str(), command.name.c_str(), command.usage.c_str());
    // The stream tells the two uses apart: help that was asked for goes to stdout and succeeds, a
    // wrong call goes to stderr and returns 2.
    return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return PrintUsage(stderr);
    if (args[0] == "--help" || args[0] == "-h") return PrintUsage(stdout);
    if (args.size() < 2) return PrintUsage(stderr);
    for (const auto& command : zorbel::tool::Commands()) {
        // The group and name are cut off: `record dump a` passes just `a`. The span points into
        // `args`, which lives until main returns.
        if (command.group == args[0] && command.name == args[1])
            return command.run(std::span<const std::string>(args).subspan(2));
    }
    std::fprintf(stderr, "zorbel-tool: unknown command '%s %s'\n", args[0].c_str(), args[1].c_str());
    return PrintUsage(stderr);
}
