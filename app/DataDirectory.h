#pragma once
#include <string>

#include "app/CommandLine.h"

namespace magicshop::app {

// The directory that holds the saved game, the on-device log and the SDK logs: --data-dir, else
// the platform's default ($XDG_DATA_HOME/magicshop, else ~/.local/share/magicshop).
std::string DataDirectoryOf(const AppOptions& options);

// The saved game's file in `directory`, and its backup.
std::string SavedGamePath(const std::string& directory);

// Makes the directory when it is missing and checks that the game can save there, by writing
// and removing a small file. False with a one-line reason (nothing is logged) when it cannot: a
// run that could not be saved would lose the player's progress.
bool PrepareDataDirectory(const std::string& directory, std::string& error);

}  // namespace magicshop::app
