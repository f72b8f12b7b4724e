#pragma once
// Scenes for the generators' tests: the resource scene's pool (potions and herbs), a creator for
// them, a generator with a spawn point, and a recorder of what its events said.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "kit/generators/GeneratorsRegistration.h"
#include "kit/generators/ResourcesGenerator.h"
#include "kit/resources/ResourcesCreator.h"
#include "tests/kit/resources/ResourceFixtures.h"

namespace magicshop::generators_test {

inline SerializedDictionary<ResourceType, PooledObjectType> PotionsAndHerbs() {
    SerializedDictionary<ResourceType, PooledObjectType> matching;
    matching.Add(ResourceType("Potion"), resources_test::kPotionKind);
    matching.Add(ResourceType("Herb"), resources_test::kHerbKind);
    return matching;
}

// Writes each event of a generator as one word: "started", "stopped", "p=0.25", "item:Potion".
struct EventRecorder {
    std::vector<std::string> events;
    std::vector<IBaseResource*> items;

    template <typename G>
    void Follow(G& generator) {
        generator.GenerationStartedCallback.Subscribe([this] { events.push_back("started"); });
        generator.GenerationStoppedCallback.Subscribe([this] { events.push_back("stopped"); });
        generator.GeneratingProcessedCallback.Subscribe([this](float progress) {
            std::ostringstream text;
            text << "p=" << progress;
            events.push_back(text.str());
        });
        generator.GeneratedCallback.Subscribe([this](IBaseResource* item) {
            items.push_back(item);
            events.push_back("item:" + item->Type().Value());
        });
    }
    // The events recorded since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
};

class GeneratorScene {
public:
    explicit GeneratorScene(float frameDelta) : resources(frameDelta) {
        RegisterGeneratorComponents();
        // Long test frames are not to be cut to the engine's default maximum frame time.
        GetScene().GetTime().maximumDeltaTime = 2.0f;
        creator = ResourcesCreator::Create(PotionsAndHerbs());
    }

    engine::Scene& GetScene() { return resources.GetScene(); }
    void Step() { resources.harness.Step(); }
    void StepFrames(int frames) { resources.harness.StepFrames(frames); }

    // A generator of `kind` on an object "Generator", its spawn point a child placed at (2, 1, 3)
    // and turned 90° about y.
    template <typename G = ResourcesGenerator>
    G* Generator(const std::string& kind = "Potion", float duration = 2.0f) {
        engine::GameObject* object = GetScene().CreateGameObject("Generator");
        engine::GameObject* spawn = GetScene().CreateGameObject("Spawn", object->transform());
        spawn->GetTransform().SetPosition({2, 1, 3});
        spawn->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
        G* generator = object->AddComponent<G>();
        generator->generatingType = ResourceType(kind);
        generator->generationDuration = duration;
        generator->spawnPoint.Reset(spawn->transform());
        return generator;
    }

    resources_test::ResourceScene resources;
    std::shared_ptr<ResourcesCreator> creator;
};

}  // namespace magicshop::generators_test
