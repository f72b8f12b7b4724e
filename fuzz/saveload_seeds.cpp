// Writes the seed corpus of the saved-game fuzz targets: saved games written by the game itself
// (for fuzz_saveload), their JSON texts (for fuzz_saveload_json), and a dictionary of the
// document's tokens in both forms.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SaveloadFuzzGame.h"
#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/SLComponent.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"

// Exits with 2 when the three paths are not given and with 1 when a sample game cannot be saved.
// Existing directories are reused, since create_directories accepts them.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <encoded corpus dir> <json corpus dir> <dictionary file>\n", argv[0]);
        return 2;
    }
    const std::string encodedDir = argv[1];
    const std::string jsonDir = argv[2];
    const std::string dictionaryPath = argv[3];
    std::filesystem::create_directories(encodedDir);
    std::filesystem::create_directories(jsonDir);
    // The save component takes no path of its own, so the storage root is pointed at the encoded
    // corpus and each save lands there under the fixed name in saved.
    engine::Storage::SetPersistentDataPath(encodedDir);
    const std::string saved = engine::Storage::Combine(encodedDir, "vemraconfig.slsy");
    for (int size : {0, 1, 2, 5, 12}) {
        magicshop::ProjectData game = fuzz::SampleGame(size);
        if (!magicshop::SLComponent::Instance()->TrySave(game)) return 1;
        std::string name = "game-" + std::to_string(size);
        // Every save goes to the same name, so it is moved aside before the next one. Size 5, for
        // example, ends as game-5 here and as game-5 in the JSON directory.
        std::filesystem::rename(saved, engine::Storage::Combine(encodedDir, name));
        magicshop::SaveRecord<magicshop::ProjectData> record(game);
        engine::Storage::WriteAllText(engine::Storage::Combine(jsonDir, name),
                                      engine::JsonText::Write(record.Current()));
    }
    // A backup left beside the save name would otherwise count as one more seed. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(saved + ".bak");

    // Most entries are fragments of a document, so that mutations can splice them. The numbers sit
    // at the edges of their types: 2147483648 is one more than a signed 32-bit integer holds, and
    // 1e39 is beyond the range of a float. The last entry is the six-character JSON escape in
    // quotes, not a raw zero byte.
    const std::vector<std::string> tokens = {"{\"levelDb\":",
                                             "\"playerDb\":",
                                             "\"tutorialDb\":",
                                             "\"upgradeDb\":",
                                             "\"currentIndex\":",
                                             "\"buildingsDataDictionary\":",
                                             "\"deliveryZonesData\":",
                                             "\"storageZonesData\":",
                                             "\"cashboxCoins\":",
                                             "\"speed\":",
                                             "\"rotateSpeed\":",
                                             "\"speedMultiplier\":",
                                             "\"capacity\":",
                                             "\"coins\":",
                                             "\"storedResourceAmounts\":",
                                             "\"tutorialIndex\":",
                                             "\"upgradeLvls\":",
                                             "{\"values\":[",
                                             "{\"key\":",
                                             "\"value\":",
                                             "{\"value\":\"",
                                             "]}",
                                             "},{",
                                             "null",
                                             "true",
                                             "-1",
                                             "1e39",
                                             "2147483648",
                                             "0.5",
                                             "\"\\u0000\""};
    magicshop::BinaryEncryption encoding;
    std::string dictionary;
    // Escapes a token for a quoted dictionary entry by putting a backslash before each quote and
    // backslash. The token "speed": becomes \"speed\": while null stays as it is.
    auto quote = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out;
    };
    for (const std::string& token : tokens) {
        dictionary += "\"" + quote(token) + "\"\n";
        // The plain entry suits the JSON seeds, the encoded one the seeds that lie as the game
        // saves them.
        dictionary += "\"" + encoding.Encode(token) + "\"\n";
    }
    engine::Storage::WriteAllText(dictionaryPath, dictionary);
    std::printf("seeds written to %s and %s\n", encodedDir.c_str(), jsonDir.c_str());
    return 0;
}
