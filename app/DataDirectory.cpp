/*
 * Chooses the run's data directory, names the saved game in it, and tests that the directory can
 * be written by creating it if missing and writing a probe file.
 */
#include "app/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/storage/Storage.h"
#include "game/bootstrap/ProjectData.h"

namespace magicshop::app {

std::string DataDirectoryOf(const AppOptions& options) {
    return options.dataDir.empty() ? engine::Storage::DefaultPersistentDataPath() : options.dataDir;
}

std::string SavedGamePath(const std::string& directory) {
    return engine::Storage::Combine(directory, ProjectData::GetDataAttribute().FileName());
}

bool PrepareDataDirectory(const std::string& directory, std::string& error) {
    std::error_code made;
    // A directory that already exists is no error; a failure fills the error code.
    std::filesystem::create_directories(directory, made);
    if (made) {
        error = "cannot use the data directory " + directory + ": " + made.message();
        return false;
    }
    // Permissions alone do not tell (root ignores them, a read-only mount does not show in them):
    // a file is written and removed, as the save will.
    const std::string probe =
        engine::Storage::Combine(directory, ".magicshop-write-check-" + std::to_string(::getpid()));
    // The process id in the name keeps two runs that share a directory from removing each other's
    // probe.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::write(fd, "x", 1) == 1;
    // Kept before close and unlink can overwrite errno.
    int reason = errno;
    // close runs even after a failed write, and an error it reports late counts as a failed write;
    // an earlier failure keeps its own reason.
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (fd >= 0) ::unlink(probe.c_str());
    if (!written) {
        error = "the game cannot be saved in " + directory + ": " + std::system_category().message(reason) +
                " (choose another directory with --data-dir)";
        return false;
    }
    return true;
}

}  // namespace magicshop::app
