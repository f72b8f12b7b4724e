// Loads arbitrary bytes as the saved game. Whatever the file holds, loading must end either with a
// whole game (the file, or its backup) or with the defaults and a warning; never with a crash, a
// sanitizer report, or a half-read game.
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "SaveloadFuzzGame.h"
#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/SLComponent.h"
#include "engine/base/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"
#include "game/bootstrap/ProjectData.h"

namespace {

std::string g_directory;
std::string g_savePath;
std::string g_goodBackup;  // a saved game the game wrote, as it lies on disk
std::atomic<int> g_warnings{0};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_saveload: %s\n", what);
    std::abort();
}

void RemoveSavedFiles() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(g_directory, error))
        std::filesystem::remove(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no temporary directory");
    g_directory = pattern;
    engine::Storage::SetPersistentDataPath(g_directory);
    g_savePath = engine::Storage::Combine(g_directory, "vemraconfig.slsy");
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetCaptureStackTraces(false);
    engine::Log::Subscribe([](const engine::LogMessage& message) {
        if (message.level == engine::LogLevel::Warning) ++g_warnings;
    });

    magicshop::ProjectData game = fuzz::SampleGame(3);
    if (!magicshop::SLComponent::Instance()->TrySave(game)) Fail("the sample game cannot be saved");
    if (!engine::Storage::ReadAllText(g_savePath, g_goodBackup)) Fail("the sample game cannot be read");
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(g_directory, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    RemoveSavedFiles();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Half of the inputs have a good backup beside them (chosen by the last byte, so that the
    // content the mutations work on stays the same).
    const bool withBackup = size > 0 && (data[size - 1] & 1) != 0;
#if MAGICSHOP_FUZZ_ENCODE_INPUT
    bytes = magicshop::BinaryEncryption().Encode(bytes);
#endif
    if (!engine::Storage::WriteAllText(g_savePath, bytes)) Fail("cannot write the input");
    if (withBackup && !engine::Storage::WriteAllText(g_savePath + ".bak", g_goodBackup))
        Fail("cannot write the backup");

    g_warnings = 0;
    magicshop::ProjectData loaded;
    const bool found = magicshop::SLComponent::Instance()->TryLoad(loaded);
    const bool whole = loaded.levelDb && loaded.playerDb && loaded.tutorialDb && loaded.upgradeDb;
    const bool empty = !loaded.levelDb && !loaded.playerDb && !loaded.tutorialDb && !loaded.upgradeDb;
    if (found && !whole) Fail("a load that succeeded left a record missing");
    if (!found) {
        if (!empty) Fail("a failed load did not leave the defaults");
        if (g_warnings == 0) Fail("a failed load logged no warning");
        if (withBackup) Fail("the good backup was not loaded");
    }
    if (found) {
        // What was read can be written again.
        magicshop::SaveRecord<magicshop::ProjectData> record(loaded);
        if (engine::JsonText::Write(record.Current()).empty()) Fail("a loaded game cannot be written");
        const bool fromBackup = !engine::Storage::Exists(g_savePath);
        if (fromBackup && g_warnings == 0) Fail("the backup was loaded without a warning");
    }
    return 0;
}
