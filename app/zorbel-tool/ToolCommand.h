#pragma once
// zorbel-tool's commands register themselves, one file per group of commands,
// so that adding a command touches no other file.
#include <span>
#include <string>
#include <vector>

namespace zorbel::tool {

struct ToolCommand {
    std::string group;  // "record", "mp4", "message", ...
    std::string name;   // "dump", "make", ...
    std::string usage;  // arguments after "group name", for --help
    // Runs the command with the arguments after "group name"; returns the exit code.
    int (*run)(std::span<const std::string> args);
};

std::vector<ToolCommand>& Commands();

struct RegisterCommand {
    explicit RegisterCommand(ToolCommand command) { Commands().push_back(std::move(command)); }
};

}  // namespace zorbel::tool
