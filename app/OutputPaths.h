#pragma once
#include <string>

#include "app/CommandLine.h"

namespace magicshop::app {

// The files a run writes at its end (--report, --screenshot) are checked before it starts, so
// that a path that cannot be written fails at once instead of after the whole run has played.
// False with one line naming the file and the reason.
bool CheckOutputPaths(const AppOptions& options, std::string& error);

// Whether a file can be made or replaced at `path`: its directory exists and takes a new file,
// and the path is not a directory. Nothing is left behind; an existing file is not touched.
bool CanWriteFile(const std::string& path, std::string& reason);

}  // namespace magicshop::app
