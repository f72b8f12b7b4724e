/*
 * Saves a record as encoded JSON in one file and loads it back, falling back to the backup and
 * then to defaults. Loading parses into a fresh record, and only a complete parse is committed to
 * the caller's record. A damaged file is moved aside before the next candidate is tried. TryLoad
 * returns true only when a file was read; after false the record holds defaults.
 */
#include "core/saveload/Json.h"

#include "core/extensions/ExceptionExtensions.h"
#include "core/saveload/BackedUpFile.h"
#include "core/saveload/SLPath.h"
#include "engine/base/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"

namespace magicshop {
namespace {
constexpr const char* kJsonSource = "magicshop::Json";
constexpr const char* kStartsFromDefaults = "the game starts from its defaults";
}  // namespace

bool Json::TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption, PlayerPrefsMode) {
    std::string text = engine::JsonText::Write(data.Current());
    // Empty text means the record could not be written. Leaving here keeps the existing save file
    // untouched.
    if (text.empty()) {
        ExceptionExtensions::Debug("The record could not be written as JSON.", {}, kJsonSource);
        return false;
    }
    const std::string path = SLPath::GetPath(fileName);
    if (!BackedUpFile::Write(path, encryption.Encode(text))) {
        ExceptionExtensions::Debug("The saved file " + path + " could not be written.", {}, kJsonSource);
        return false;
    }
    return true;
}

bool Json::LoadFile(const std::string& path, ISaveRecord& data, IEncryption& encryption,
                    std::string& problem) {
    std::string stored;
    if (!engine::Storage::ReadAllText(path, stored)) {
        problem = "it cannot be read";
        return false;
    }
    // A text that does not decode is not parsed: its empty text would only add a second,
    // misleading reason.
    std::string text;
    if (!encryption.TryDecode(stored, text, problem)) return false;
    // Read fills the fresh record, so a text that fails halfway leaves the caller's data alone
    // until CommitFresh.
    if (!engine::JsonText::Read(text, data.Fresh(), &problem)) return false;
    data.CommitFresh();
    return true;
}

void Json::ReportDamaged(const std::string& path, const std::string& problem, const std::string& instead) {
    // The message template adds its own full stop after the reason, so a reason such as "bad
    // token.\n" is trimmed to "bad token".
    std::string reason = problem;
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
    std::string movedTo;
    // Moving the file away also keeps the next save from turning the damaged text into the backup.
    if (!BackedUpFile::SetAside(path, movedTo)) movedTo = path + " (it could not be moved)";
    engine::Log::Warning(engine::FormatMessage(kDamaged, {path, reason, movedTo, instead}));
}

bool Json::TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption, PlayerPrefsMode) {
    const std::string path = SLPath::GetPath(fileName);
    const std::string backup = BackedUpFile::BackupPath(path);
    if (!engine::Storage::Exists(path)) {
        // No saved game at all: defaults, quietly. A backup without its file is what is left when
        // an unreadable file was set aside and nothing was saved since: it is the last good save.
        if (!engine::Storage::Exists(backup)) {
            data.ResetToDefault();
            return false;
        }
        engine::Log::Warning(engine::FormatMessage(kMissingLoadingBackup, {path, backup}));
    } else {
        std::string problem;
        if (LoadFile(path, data, encryption, problem)) return true;
        // Checked before reporting, since the single warning must already say what is loaded
        // instead.
        const bool hasBackup = engine::Storage::Exists(backup);
        ReportDamaged(path, problem, hasBackup ? "loading its backup " + backup : kStartsFromDefaults);
        if (!hasBackup) {
            data.ResetToDefault();
            return false;
        }
    }
    // Reached when the main file was missing or damaged and a backup exists.
    std::string problem;
    if (LoadFile(backup, data, encryption, problem)) return true;
    ReportDamaged(backup, problem, kStartsFromDefaults);
    data.ResetToDefault();
    return false;
}

}  // namespace magicshop
