#include "engine/io/WriteFaults.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

WorldLocal<std::optional<WriteFault>> first_fault;

WriteFault::Cause CauseOf(int error_number) {
    switch (error_number) {
        case ENOSPC:
        case EDQUOT: return WriteFault::Cause::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
        // A data folder path that runs through a file, a file where a folder
        // should be, or a folder where a file should be.
        case ENOTDIR:
        case EEXIST:
        case EISDIR:
        // A folder of it that went missing and cannot be made again.
        case ENOENT: return WriteFault::Cause::NotWritable;
        default: return WriteFault::Cause::Other;
    }
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void ReportWriteFault(const std::filesystem::path& file, int error_number) {
    World* world = World::TryCurrent();
    if (world == nullptr || first_fault.get() || !IsInside(file, world->dataFolder())) return;
    const WriteFault fault{CauseOf(error_number), error_number, file};
    first_fault = fault;
    world->log().Write(LogLevel::Error, "Progress is not being kept: " + DescribeWriteFault(fault) + " (" +
                                            file.string() + ": " + std::strerror(error_number) + ")");
}

std::optional<WriteFault> FirstWriteFault() { return first_fault.get(); }

std::string DescribeWriteFault(const WriteFault& fault) {
    switch (fault.cause) {
        case WriteFault::Cause::DiskFull: return "the disk is full";
        case WriteFault::Cause::NotWritable: return "the data folder cannot be written";
        case WriteFault::Cause::Other: break;
    }
    return std::string("the data folder's disk fails (") + std::strerror(fault.error_number) + ")";
}

}  // namespace engine
