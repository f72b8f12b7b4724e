/*
 * Finds out before a run whether its output files can be written, by trying the file system
 * instead of reasoning about permissions. CheckOutputPaths passes each requested path to
 * CanWriteFile and stops at the first failure, wrapping the system's error text in a line that
 * names the output.
 */
#include "app/OutputPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace magicshop::app {

bool CanWriteFile(const std::string& path, std::string& reason) {
    std::filesystem::path file(path);
    // A path such as "out/" has an empty file name and can only mean a directory, even one that
    // does not exist yet.
    if (file.filename().empty() || file.filename() == "." || file.filename() == "..") {
        reason = std::strerror(EISDIR);
        return false;
    }
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            reason = std::strerror(EISDIR);
            return false;
        }
        // The probe below tests just the directory, so a read-only file already at the path has to
        // be caught here.
        if (::access(path.c_str(), W_OK) != 0) {
            reason = std::strerror(errno);
            return false;
        }
    }
    // A probe file beside it: the directory must exist and take new files (a report is written
    // beside its place and renamed over it).
    std::filesystem::path directory = file.parent_path();
    std::string probe =
        (directory.empty() ? std::filesystem::path(".") : directory).string() + "/.magicshop-probe-XXXXXX";
    // mkstemp writes the name it chose over the X's in `probe`, which is how unlink later finds
    // the file.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool CheckOutputPaths(const AppOptions& options, std::string& error) {
    struct Output {
        const char* what;
        const std::string& path;
    };
    for (const Output& output : {Output{"the report", options.report}, Output{"the screenshot", options.screenshot},
                                  Output{"the recording", options.record}}) {
        // An empty path means this output was not asked for.
        if (output.path.empty()) continue;
        std::string reason;
        if (!CanWriteFile(output.path, reason)) {
            error = std::string("cannot write ") + output.what + " " + output.path + ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace magicshop::app
