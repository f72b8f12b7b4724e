#include "core/saveload/Json.h"

#include "core/extensions/ExceptionExtensions.h"
#include "core/saveload/BackedUpFile.h"
#include "core/saveload/SLPath.h"
#include "engine/base/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"

namespace magicshop {
namespace {
constexpr const char* kSource = "magicshop::Json";
}

bool Json::TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption, PlayerPrefsMode) {
    std::string text = engine::JsonText::Write(data.Current());
    if (text.empty()) {
        ExceptionExtensions::Debug("The record could not be written as JSON.", {}, kSource);
        return false;
    }
    const std::string path = SLPath::GetPath(fileName);
    if (!BackedUpFile::Write(path, encryption.Encode(text))) {
        ExceptionExtensions::Debug("The saved file " + path + " could not be written.", {}, kSource);
        return false;
    }
    return true;
}

bool Json::LoadFile(const std::string& path, ISaveRecord& data, IEncryption& encryption) {
    std::string stored;
    if (!engine::Storage::ReadAllText(path, stored)) {
        ExceptionExtensions::Debug("The saved file " + path + " could not be read.", {}, kSource);
        return false;
    }
    // A failed decode leaves the empty text, which then fails to parse.
    std::string text;
    encryption.Decode(stored, text);
    std::string error;
    if (!engine::JsonText::Read(text, data.Fresh(), &error)) {
        ExceptionExtensions::Debug(error, {}, kSource);
        return false;
    }
    data.CommitFresh();
    return true;
}

void Json::SetAside(const std::string& path) {
    std::string movedTo;
    if (BackedUpFile::SetAside(path, movedTo))
        engine::Log::Warning(engine::FormatMessage(kSetAside, {movedTo}));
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
        if (LoadFile(path, data, encryption)) return true;
        SetAside(path);
        if (!engine::Storage::Exists(backup)) {
            data.ResetToDefault();
            return false;
        }
        engine::Log::Warning(engine::FormatMessage(kLoadingBackup, {path, backup}));
    }
    if (LoadFile(backup, data, encryption)) return true;
    SetAside(backup);
    data.ResetToDefault();
    return false;
}

}  // namespace magicshop
