// The core framework's hot paths: saving and loading the game (the game writes the whole saved
// game every time it is sent to the background, and reads it once at start), and registry
// lookups (every component finds its collaborators through the registry).
//
// Goals: saving and loading a game of 30 buildings, 30 storages of 4 kinds and 10 upgrades each
// under 2 ms; 100,000 registry lookups under 5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/IComponents.h"
#include "core/registry/ISingleComponent.h"
#include "core/registry/MC.h"
#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/SLComponent.h"
#include "engine/base/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"
#include "game/bootstrap/ProjectData.h"

using namespace magicshop;

namespace {

// The saved game of a shop well into play.
ProjectData ShopGame() {
    ProjectData data;
    data.levelDb = std::make_shared<LevelDB>();
    data.playerDb = std::make_shared<PlayerDB>();
    data.tutorialDb = std::make_shared<TutorialDB>();
    data.upgradeDb = std::make_shared<UpgradeDB>();
    const char* kinds[] = {"RedPotion", "BlueCrystal", "GreenHerb", "GoldRing"};
    for (int b = 0; b < 30; ++b) data.levelDb->buildingsDataDictionary.Add(-1000 - b, b % 4 == 0 ? 35 : 0);
    for (int s = 0; s < 30; ++s) {
        auto& storage = data.levelDb->storageZonesData[-1000 - s];
        for (const char* kind : kinds) storage.Add(ResourceType(kind), s % 9);
    }
    for (int f = 0; f < 4; ++f) data.levelDb->deliveryZonesData[-2000 - f].Add(ResourceType(kinds[f]), 6);
    for (int u = 0; u < 10; ++u) data.upgradeDb->upgradeLvls.Add(-3000 - u, u % 5);
    data.levelDb->currentIndex = 3;
    data.levelDb->cashboxCoins = 120;
    data.playerDb->speed = 4.5f;
    data.playerDb->rotateSpeed = 720;
    data.playerDb->speedMultiplier = 1.1f;
    data.playerDb->capacity = 12;
    data.playerDb->coins.SetValue(1234);
    data.playerDb->storedResourceAmounts.Add(ResourceType("RedPotion"), 3);
    data.tutorialDb->tutorialIndex = 9;
    return data;
}

// A data directory of its own for the benchmark run.
class DataDirectory {
public:
    DataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        engine::Storage::SetPersistentDataPath(path_);
    }
    ~DataDirectory() {
        engine::Storage::SetPersistentDataPath("");
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

private:
    std::string path_;
};

// The whole save, as a pause does it: JSON, hex encoding, backup link, atomic replacement with its
// two flushes to the disk.
void BM_SaveGame(benchmark::State& state) {
    DataDirectory directory;
    ProjectData game = ShopGame();
    for (auto _ : state) {
        if (!SLComponent::Instance()->TrySave(game)) state.SkipWithError("save failed");
    }
    std::string file;
    engine::Storage::ReadAllText(
        engine::Storage::Combine(engine::Storage::PersistentDataPath(), "vemraconfig.slsy"), file);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

// The load at start: reading, decoding, parsing into new records, rebuilding the dictionaries.
void BM_LoadGame(benchmark::State& state) {
    DataDirectory directory;
    ProjectData game = ShopGame();
    SLComponent::Instance()->TrySave(game);
    for (auto _ : state) {
        ProjectData loaded;
        if (!SLComponent::Instance()->TryLoad(loaded)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.levelDb);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// The parts of a save that do not touch the disk.
void BM_SaveGameInMemory(benchmark::State& state) {
    ProjectData game = ShopGame();
    SaveRecord<ProjectData> record(game);
    BinaryEncryption encoding;
    for (auto _ : state) {
        std::string text = encoding.Encode(engine::JsonText::Write(record.Current()));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveGameInMemory)->Unit(benchmark::kMicrosecond);

struct LevelService : ISingleComponent {};
struct PlayerService : ISingleComponent {};
struct EventHub : ISingleComponent {};
struct Customer : IComponents {};
struct LookupCaller {
    virtual ~LookupCaller() = default;
};

template <int N>
struct Filler : ISingleComponent {};

template <int... N>
void RegisterFillers(IMediator& mediator, std::integer_sequence<int, N...>) {
    (mediator.Add<Filler<N>>(std::make_shared<Filler<N>>(), SetMode::None), ...);
}

// 100,000 lookups per iteration, as components make them: single services through MC::Instance()
// with the caller named, and one in ten a collection lookup that prunes its list.
void BM_RegistryLookups100k(benchmark::State& state) {
    MC::RemoveInstance();
    IMediator& mediator = *MC::Instance();
    RegisterFillers(mediator, std::make_integer_sequence<int, 27>());  // a registry as full as the game's
    mediator.Add<LevelService>(std::make_shared<LevelService>(), SetMode::None);
    mediator.Add<PlayerService>(std::make_shared<PlayerService>(), SetMode::None);
    mediator.Add<EventHub>(std::make_shared<EventHub>(), SetMode::None);
    std::vector<std::shared_ptr<Customer>> customers;
    for (int i = 0; i < 10; ++i) {
        customers.push_back(std::make_shared<Customer>());
        mediator.Add<Customer>(customers.back(), SetMode::None);
    }
    LookupCaller caller;
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            switch (i % 10) {
                case 0: {
                    RegisteredList<Customer> list;
                    found += MC::Instance()->GetComponents(&caller, list) ? list.size() : 0;
                    break;
                }
                case 1:
                case 2:
                case 3: {
                    std::shared_ptr<LevelService> level;
                    found += MC::Instance()->GetSingleComponent(&caller, level);
                    break;
                }
                case 4:
                case 5:
                case 6: {
                    PlayerService* player = nullptr;
                    found += MC::Instance()->GetSingleComponent(&caller, player);
                    break;
                }
                default: {
                    EventHub* hub = nullptr;
                    found += MC::Instance()->GetSingleComponent(&caller, hub);
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["lookups_per_s"] =
        benchmark::Counter(100000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    MC::RemoveInstance();
}
BENCHMARK(BM_RegistryLookups100k)->Unit(benchmark::kMillisecond);

}  // namespace
