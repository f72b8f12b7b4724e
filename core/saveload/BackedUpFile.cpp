#include "core/saveload/BackedUpFile.h"

#include "engine/storage/Storage.h"

namespace magicshop {
namespace {

// The backup is the file's previous content, always a file of its own: a second name for the
// saved file would follow it through a failed write and be the same file as the backup of the
// next save. The copy is atomic, so the backup is whole even when the copy fails halfway.
void KeepBackup(const std::string& path) {
    const std::string backup = BackedUpFile::BackupPath(path);
    // Left by earlier versions, which staged the backup under this name.
    const std::string staging = backup + ".tmp";
    if (engine::Storage::Exists(staging)) engine::Storage::Delete(staging);
    engine::Storage::CopyFile(path, backup);
}

}  // namespace

bool BackedUpFile::Write(const std::string& path, std::string_view text) {
    if (engine::Storage::Exists(path)) KeepBackup(path);
    return engine::Storage::AtomicWriteAllText(path, text);
}

bool BackedUpFile::SetAside(const std::string& path, std::string& movedTo) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (engine::Storage::Exists(candidate)) continue;
        if (!engine::Storage::Move(path, candidate)) return false;
        movedTo = std::move(candidate);
        return true;
    }
}

}  // namespace magicshop
