#pragma once
#include "core/saveload/ISaveLoad.h"

namespace magicshop {

// Stores a record as its encoded JSON text in one file of the persistent data directory.
//
// Saving replaces the file atomically and keeps the previous file as "<name>.bak", so neither a
// crash during the write nor a damaged file loses the saved game. A file that cannot be read,
// decoded or parsed is reported, set aside as "<name>.corrupt-<n>", and the backup is loaded in
// its place when there is one (also when only the backup is left).
class Json final : public ISaveLoad {
public:
    bool TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                 PlayerPrefsMode playerPrefsMode) override;
    bool TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                 PlayerPrefsMode playerPrefsMode) override;

    static constexpr const char* kMissingLoadingBackup =
        "The saved file {0} is missing; loading its backup {1}.";
    // One warning for a damaged file: what is wrong with it, where it was kept, and what is
    // loaded instead ({3}: "loading its backup B" or "the game starts from its defaults").
    static constexpr const char* kDamaged =
        "The saved file {0} could not be loaded: {1}. It was kept as {2}; {3}.";

private:
    // Reads, decodes and parses one file into a fresh record and commits it; false with the
    // reason in `problem` when any step fails.
    static bool LoadFile(const std::string& path, ISaveRecord& data, IEncryption& encryption,
                         std::string& problem);
    // Sets the damaged file aside and reports it in one warning; `instead` says what is loaded.
    static void ReportDamaged(const std::string& path, const std::string& problem,
                              const std::string& instead);
};

}  // namespace magicshop
