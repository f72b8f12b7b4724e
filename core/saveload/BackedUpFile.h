#pragma once
#include <string>
#include <string_view>

namespace magicshop {

// A saved file that is never lost to a crash or to corruption:
//  - it is replaced atomically (at every moment it is whole, old or new, even if the process dies);
//  - before it is replaced, its previous content becomes the backup "<path>.bak";
//  - a file found unreadable is set aside as "<path>.corrupt-<n>" (a name not yet taken, so no
//    earlier evidence is overwritten) and the backup can be read instead.
class BackedUpFile {
public:
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }

    // Keeps the current file as the backup, then writes `text` in its place. False when the
    // new content could not be written (the old file is then still in place).
    static bool Write(const std::string& path, std::string_view text);

    // Renames the file to the first free "<path>.corrupt-<n>" (n from 1); false when it could
    // not be moved. `movedTo` receives the new name.
    static bool SetAside(const std::string& path, std::string& movedTo);
};

}  // namespace magicshop
