// Saving and loading a saved game's worth of records: a level with 60 building sites, each with a
// storage of 8 resource kinds, 20 upgrades, a backpack of 8 kinds. The game writes this whole
// record every time it is sent to the background, so a write must stay well under a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/serialization/JsonText.h"
#include "engine/serialization/XmlText.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"

using namespace engine;

namespace {

// One resource kind and its amount, in the shape that goes into the text. Fields names each member
// once, and the same list serves both writing and reading, so the two directions can't drift
// apart.
struct KindCount {
    std::string key;
    int value = 0;
    void Fields(FieldVisitor& v) {
        Visit(v, "key", key);
        Visit(v, "value", value);
    }
};

// Holds the same counts twice: `pairs` is what the program fills, `values` is what Fields shows to
// the serializer. The two hooks copy one into the other, so data put straight into `values` is
// lost at the next write.
struct KindCounts : SerializationCallbacks {
    std::vector<std::pair<std::string, int>> pairs;
    std::vector<KindCount> values;
    void Fields(FieldVisitor& v) { Visit(v, "values", values); }
    void OnBeforeSerialize() override {
        // Without the clear, writing the same object twice would list its 8 kinds 16 times.
        // Clearing keeps the vector's capacity, so later writes of that object need no new buffer
        // for it.
        values.clear();
        values.reserve(pairs.size());
        for (auto& [key, value] : pairs) values.push_back({key, value});
    }
    void OnAfterDeserialize() override {
        // Replaces whatever was there before the read. Order is kept, and a key that occurs twice
        // stays twice, since this is a plain list and not a map.
        pairs.clear();
        for (KindCount& e : values) pairs.emplace_back(e.key, e.value);
    }
};

struct BuildingEntry {
    int key = 0;
    KindCounts value;
    void Fields(FieldVisitor& v) {
        Visit(v, "key", key);
        Visit(v, "value", value);
    }
};

// The root record, handed directly to the JSON and XML calls. The names in Fields are those of the
// text and some differ from the members: `storageZones` is stored as "storageZonesData". Renaming
// a member is harmless, but changing a string changes the saved format.
struct SavedGame : Serializable {
    int currentIndex = 3;
    std::vector<BuildingEntry> storageZones;
    std::vector<BuildingEntry> deliveryZones;
    KindCounts backpack;
    std::vector<int> upgradeLevels;
    float speed = 4.5f;
    int coins = 1234;

    void Fields(FieldVisitor& v) override {
        Visit(v, "currentIndex", currentIndex);
        Visit(v, "storageZonesData", storageZones);
        Visit(v, "deliveryZonesData", deliveryZones);
        Visit(v, "storedResourceAmounts", backpack);
        Visit(v, "upgradeLvls", upgradeLevels);
        Visit(v, "speed", speed);
        Visit(v, "coins", coins);
    }
};

// Each entry goes into both zone lists, which gives 120 entries of 8 kinds; with the backpack that
// is 968 pairs. Amounts are b * k, so they run from 0 to 59 * 7 = 413 and the numbers differ in
// length.
SavedGame MakeSavedGame() {
    SavedGame game;
    for (int b = 0; b < 60; ++b) {
        BuildingEntry entry;
        entry.key = 1000 + b;
        for (int k = 0; k < 8; ++k) entry.value.pairs.emplace_back("resource" + std::to_string(k), b * k);
        game.storageZones.push_back(entry);
        game.deliveryZones.push_back(entry);
    }
    for (int k = 0; k < 8; ++k) game.backpack.pairs.emplace_back("resource" + std::to_string(k), k);
    for (int u = 0; u < 20; ++u) game.upgradeLevels.push_back(u % 5);
    return game;
}

void BM_JsonWriteSavedGame(benchmark::State& state) {
    SavedGame game = MakeSavedGame();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonText::Write(game);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonWriteSavedGame)->Unit(benchmark::kMicrosecond);

// The text is made once, outside the timing. Each pass reads into a new SavedGame, so building and
// freeing the record is part of the figure.
void BM_JsonReadSavedGame(benchmark::State& state) {
    SavedGame source = MakeSavedGame();
    std::string text = JsonText::Write(source);
    for (auto _ : state) {
        SavedGame game;
        bool ok = JsonText::Read(text, game);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_JsonReadSavedGame)->Unit(benchmark::kMicrosecond);

// Times writing and reading together, unlike the JSON pair above, so compare it with the sum of
// those two.
void BM_XmlRoundTripSavedGame(benchmark::State& state) {
    SavedGame source = MakeSavedGame();
    for (auto _ : state) {
        std::string text = XmlText::Write(source, "ProjectData");
        SavedGame game;
        bool ok = XmlText::Read(text, game);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_XmlRoundTripSavedGame)->Unit(benchmark::kMicrosecond);

// Includes two fsync calls, so the figure depends on the disk far more than on the code.
void BM_AtomicWriteSavedGame(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place with a unique suffix, so it needs a writable
    // buffer; afterwards `directory` holds the real name.
    std::string directory = (std::filesystem::temp_directory_path() / "magicshop-bench-XXXXXX").string();
    if (::mkdtemp(directory.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    SavedGame game = MakeSavedGame();
    std::string text = JsonText::Write(game);
    std::string path = Storage::Combine(directory, "save.json");
    // The path stays the same, so from the second pass on each write replaces an existing file.
    for (auto _ : state) {
        bool ok = Storage::AtomicWriteAllText(path, text);
        benchmark::DoNotOptimize(ok);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_AtomicWriteSavedGame)->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreGet(benchmark::State& state) {
    std::string directory = (std::filesystem::temp_directory_path() / "magicshop-bench-XXXXXX").string();
    if (::mkdtemp(directory.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    KeyValueStore store(Storage::Combine(directory, "prefs.json"));
    // Filled before the timing starts, so the loop measures only lookups of a key that exists
    // among 100.
    for (int i = 0; i < 100; ++i) store.SetInt("key" + std::to_string(i), i);
    int sum = 0;
    for (auto _ : state) {
        sum += store.GetInt("key57");
        benchmark::DoNotOptimize(sum);
    }
    std::filesystem::remove_all(directory);
}
// No unit is set, so the library reports nanoseconds, which suits a single lookup.
BENCHMARK(BM_KeyValueStoreGet);

}  // namespace
