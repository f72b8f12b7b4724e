// Production: a frame of a shop whose 100 generators all run, each with its progress bar facing
// the camera (goal: under 0.1 ms a frame). Every produced item goes straight back to the pool, as
// a full shop's items come and go.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Image.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/production/GeneratorProgressBar.h"
#include "game/production/ProductionComponents.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesCreator.h"
#include "kit/resources/ResourcesRegistration.h"

using namespace engine;
using namespace magicshop;

namespace {

// Sets the number of stations, the number of items the pool starts with and the work counted per
// measured frame, so the three stay in step. The stations stand in rows of ten, so 100 of them
// make a 10 by 10 square.
constexpr int kGenerators = 100;

// Builds the running shop in its constructor, so whoever holds a Shop only has to step `h`. The
// generator callbacks capture `this`, so the object has to stay where it was built for as long as
// its scene runs.
struct Shop {
    SceneHarness h{1.0f / 60.0f};
    std::shared_ptr<ResourcesCreator> creator;
    std::vector<CommonResourceGenerator*> generators;
    int made = 0;

    Shop() {
        // The benchmark library may call the function several times while it settles on an
        // iteration count. Each new Shop therefore starts by dropping the registry instance.
        MC::RemoveInstance();
        RegisterEngineComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        RegisterProductionComponents();
        GameObject* prototype = h.GetScene().CreateGameObject("Potion");
        prototype->AddComponent<Resource>()->type = ResourceType("Potion");
        ObjectInfo info;
        info.type = PooledObjectType::MagicPotion;
        // The template is taken from the prototype before the prototype is destroyed below, so the
        // scene is left without an extra potion of its own.
        info.objectTemplate.Reset(ObjectTemplate::FromPrototype(*prototype));
        info.startNumber = kGenerators;
        h.GetScene().DestroyImmediate(prototype);
        auto config = std::make_shared<PooledObjectsInfo>();
        config->list.push_back(info);
        auto* pooler = h.GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(config);
        ObjectPooler::Instance();
        SerializedDictionary<ResourceType, PooledObjectType> types;
        // Links the type the generators ask for to the pool filled above. Both sides must match:
        // "Potion" is also the `generatingType`, and MagicPotion is also `info.type`.
        types.Add(ResourceType("Potion"), PooledObjectType::MagicPotion);
        creator = ResourcesCreator::Create(types);

        GameObject* camera = h.GetScene().CreateGameObject("Main Camera");
        camera->SetTag(Camera::kMainCameraTag);
        camera->GetTransform().SetPosition({0, 12, -10});
        camera->AddComponent<Camera>();

        for (int i = 0; i < kGenerators; ++i) {
            GameObject* station = h.GetScene().CreateGameObject("Fireplace");
            station->GetTransform().SetPosition(
                {static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3});
            GameObject* spawn = h.GetScene().CreateGameObject("Spawn", station->transform());
            auto* generator = station->AddComponent<CommonResourceGenerator>();
            generator->generatingType = ResourceType("Potion");
            // Cycles of different lengths, so that items are made on most frames.
            generator->generationDuration = 0.5f + 0.01f * static_cast<float>(i);
            generator->spawnPoint.Reset(spawn->transform());
            // Runs for each finished item: counts it, then gives it up through the creator at
            // once, so finished items don't pile up in the scene.
            generator->GeneratedCallback.Subscribe([this](IBaseResource* item) {
                ++made;
                creator->Destroy(item->CacheSceneObject());
            });
            GameObject* label = h.GetScene().CreateGameObject("Bar", station->transform());
            label->GetTransform().SetLocalPosition({0, 2, 0});
            auto* bar = label->AddComponent<GeneratorProgressBar>();
            bar->generator.Reset(generator);
            bar->progressBar.Reset(
                h.GetScene().CreateGameObject("Fill", label->transform())->AddComponent<Image>());
            bar->finishImage.Reset(
                h.GetScene().CreateGameObject("Done", label->transform())->AddComponent<Image>());
            generator->Init(creator);
            generators.push_back(generator);
        }
        // One frame passes between Init and StartGenerating, so the new components have been
        // through a step before production begins.
        h.Step();
        for (CommonResourceGenerator* generator : generators) generator->StartGenerating();
        // Sixty frames are one second of game time. Durations run from 0.5 s to 1.49 s, so the
        // generators are at different points of their cycles when measuring starts.
        h.StepFrames(60);
    }
    ~Shop() { MC::RemoveInstance(); }
};

void BM_FrameWithRunningGenerators(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) shop.h.Step();
    // `made` counts from construction, so the divisor adds the 61 frames stepped there (1 + 60) to
    // the measured ones: 939 iterations give 1,000 frames.
    state.counters["items/frame"] =
        benchmark::Counter(static_cast<double>(shop.made) / static_cast<double>(state.iterations() + 61));
    // Counts generator updates, 100 per frame, and not produced items.
    state.SetItemsProcessed(state.iterations() * kGenerators);
}
BENCHMARK(BM_FrameWithRunningGenerators)->Unit(benchmark::kMicrosecond);

}  // namespace
