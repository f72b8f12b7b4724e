// The object pool: handing out and taking back 10,000 resource items (goal: under 5 ms in all).
// Each item is a scene object with a Resource and one child, as the game's item templates are.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/testing/SceneHarness.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"

using namespace engine;
using namespace magicshop;

namespace {

constexpr int kItems = 10000;

// A scene whose pooler holds `kItems` idle potions.
struct PotionPool {
    SceneHarness h;
    ObjectPooler* pooler = nullptr;

    PotionPool() {
        RegisterEngineComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        GameObject* prototype = h.GetScene().CreateGameObject("Potion");
        prototype->AddComponent<Resource>()->type = ResourceType("Potion");
        h.GetScene().CreateGameObject("Model", prototype->transform());
        ObjectInfo info;
        info.type = PooledObjectType::MagicPotion;
        info.objectTemplate.Reset(ObjectTemplate::FromPrototype(*prototype));
        info.startNumber = kItems;
        h.GetScene().DestroyImmediate(prototype);
        auto config = std::make_shared<PooledObjectsInfo>();
        config->list.push_back(info);
        pooler = h.GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(config);
        ObjectPooler::Instance();
        // In play every item has long been started: hand all out once, let a frame start them,
        // and take them back.
        std::vector<GameObject*> all;
        for (int i = 0; i < kItems; ++i) all.push_back(pooler->GetObject(PooledObjectType::MagicPotion));
        h.Step();
        for (GameObject* item : all) pooler->TrySendToPool(item);
        h.Step();
    }
};

// All handed out, then all returned: the pattern of a shop whose every item is in use at once,
// and the worst case for the check that a returned object is not already idle.
void BM_PoolGetAllThenReturnAll(benchmark::State& state) {
    PotionPool p;
    std::vector<GameObject*> taken(kItems);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i)
            taken[static_cast<size_t>(i)] = p.pooler->GetObject(PooledObjectType::MagicPotion);
        for (GameObject* item : taken) p.pooler->TrySendToPool(item);
    }
    benchmark::DoNotOptimize(taken.data());
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PoolGetAllThenReturnAll)->Unit(benchmark::kMillisecond);

// One item out and straight back, 10,000 times: the steady traffic of items and coins.
void BM_PoolGetAndReturnOneByOne(benchmark::State& state) {
    PotionPool p;
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            GameObject* item = p.pooler->GetObject(PooledObjectType::MagicPotion);
            p.pooler->TrySendToPool(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PoolGetAndReturnOneByOne)->Unit(benchmark::kMillisecond);

// The floor under both: deactivating and activating the same 10,000 items, which the pool does on
// every trip and which is most of its cost.
void BM_PoolItemsActivationAlone(benchmark::State& state) {
    PotionPool p;
    std::vector<GameObject*> all;
    for (int i = 0; i < kItems; ++i) all.push_back(p.pooler->GetObject(PooledObjectType::MagicPotion));
    for (auto _ : state) {
        for (GameObject* g : all) g->SetActive(false);
        for (GameObject* g : all) g->SetActive(true);
    }
}
BENCHMARK(BM_PoolItemsActivationAlone)->Unit(benchmark::kMillisecond);
}  // namespace
