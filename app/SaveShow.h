#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

namespace magicshop::app {

// `magicshop save show [--data-dir DIR | FILE]`: decodes the saved game (the data directory's
// "vemraconfig.slsy", or FILE) with the save system's own decoder and prints its JSON, indented.
// A missing or undecodable file is one line on `err` and status 1; so is a file whose JSON the game
// would not load (the JSON is still printed), with the reason. Counts the game would correct
// when loading (a negative wallet) are one line each on `err`, with status 0.
int RunSaveShow(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace magicshop::app
