#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

namespace magicshop::app {

// `magicshop save reset [--data-dir DIR]`: sets the data directory's saved game aside so that the
// next start is a new game. The file and its backup are renamed to "<name>.reset-<n>" and
// "<name>.bak.reset-<n>", with the first n free for both, and never deleted: a reset can be undone
// by renaming them back. Removing only the file would not do, since the game then loads the
// backup. Says where they went on `out`; a failure is one line on `err` and status 1, and
// leaves both files where they were.
int RunSaveReset(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace magicshop::app
