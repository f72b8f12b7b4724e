#include "core/saveload/BackedUpFile.h"

#include <filesystem>
#include <system_error>

#include "engine/storage/Storage.h"

namespace magicshop {
namespace {

// The backup is the file's previous content. A hard link gives it without copying a byte: the
// atomic write below puts the new content in a new file, so the link keeps the old one. Where
// links are not supported, the content is copied.
void KeepBackup(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string backup = BackedUpFile::BackupPath(path);
    const std::string staging = backup + ".tmp";
    std::error_code error;
    fs::remove(staging, error);
    fs::create_hard_link(path, staging, error);
    if (!error) {
        fs::rename(staging, backup, error);
        if (!error) return;
        fs::remove(staging, error);
    }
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
