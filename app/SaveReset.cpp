/*
 * Renames the saved game and its backup out of the game's way under one shared number, after
 * checking which of the two exist. Everything is found and named before the first rename, and the
 * backup moves before the saved file. The result is the exit status: 0 also when there was nothing
 * to reset.
 */
#include "app/SaveReset.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/DataDirectory.h"
#include "core/saveload/BackedUpFile.h"
#include "engine/storage/Storage.h"

namespace magicshop::app {

int RunSaveReset(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const std::string directory = DataDirectoryOf(options);
    const std::string saved = SavedGamePath(directory);
    const std::string backup = BackedUpFile::BackupPath(saved);
    const bool hasSaved = engine::Storage::Exists(saved);
    const bool hasBackup = engine::Storage::Exists(backup);
    if (!hasSaved && !hasBackup) {
        out << "There is no saved game in " << directory << ": the next start is a new game.\n";
        return 0;
    }
    // keptAs holds n by reference, so raising n in the loop changes the names it gives. If the
    // saved file has a ".reset-1" and the backup a ".reset-2", both get 3.
    int n = 1;
    auto keptAs = [&n](const std::string& path) { return path + ".reset-" + std::to_string(n); };
    while (engine::Storage::Exists(keptAs(saved)) || engine::Storage::Exists(keptAs(backup))) ++n;

    // The backup goes first: a saved file moved away alone would be replaced by its backup at the
    // next start.
    std::error_code error;
    if (hasBackup) {
        std::filesystem::rename(backup, keptAs(backup), error);
        if (error) {
            err << "magicshop: cannot set " << backup << " aside: " << error.message() << "\n";
            return 1;
        }
    }
    if (hasSaved) {
        std::filesystem::rename(saved, keptAs(saved), error);
        if (error) {
            err << "magicshop: cannot set " << saved << " aside: " << error.message() << "\n";
            std::error_code undo;
            // The separate error code keeps this rename from throwing and leaves the first failure
            // as the one reported.
            if (hasBackup) std::filesystem::rename(keptAs(backup), backup, undo);
            return 1;
        }
    }
    out << "The saved game of " << directory << " was set aside";
    if (hasSaved) out << " as " << keptAs(saved);
    if (hasBackup) out << (hasSaved ? ", its backup as " : " (its backup) as ") << keptAs(backup);
    out << ": the next start is a new game.\n";
    return 0;
}

}  // namespace magicshop::app
