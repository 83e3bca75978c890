#pragma once
// The writes into the data folder that failed this session, so that the front
// end can tell the player, once, that progress is not being kept, and why.
// The file layer reports every write it could not make on a World's thread
// (a temporary file, its data, its rename, a folder); those outside the
// World's data folder (the cache) do not count. The first fault of a World
// is logged and kept until the World shuts down.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct WriteFault {
    enum class Cause { DiskFull, NotWritable, Other };
    Cause cause = Cause::Other;
    int error_number = 0;  // errno
    std::filesystem::path file;
};

// From the file layer: `file` could not be written, for `error_number`.
void ReportWriteFault(const std::filesystem::path& file, int error_number);

// The calling thread's World's first fault, if any.
std::optional<WriteFault> FirstWriteFault();

// "the disk is full", "the data folder cannot be written", else the system's words.
std::string DescribeWriteFault(const WriteFault& fault);

}  // namespace engine
