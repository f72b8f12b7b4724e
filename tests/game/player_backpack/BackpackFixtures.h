#pragma once
// Scenes for the backpack and interacter tests: carriers with a backpack on an anchor, loose
// items, storages, and the registry holding the player record and the event hub.
#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/InteractionComponents.h"
#include "game/player/PlayerBackpack.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/BaseStorageZone.h"
#include "kit/zones/ZonesRegistration.h"

namespace magicshop::backpack_test {

// A 2 × 2 grid of unit cells on the anchor, layers one unit apart.
inline GridZonePattern::Preferences BackGrid(engine::Transform* anchor) {
    GridZonePattern::Preferences prefs;
    prefs.center.Reset(anchor);
    prefs.cellSize = {1, 1, 1};
    prefs.xRowSize = 2;
    prefs.zRowSize = 2;
    return prefs;
}

inline std::shared_ptr<PaymentConfig> Cadence(float defaultCooldown, float step, float minCooldown) {
    auto config = std::make_shared<PaymentConfig>();
    config->defaultCooldownTime = defaultCooldown;
    config->stepProgression = step;
    config->minCooldownTime = minCooldown;
    return config;
}

class BackpackScene {
public:
    explicit BackpackScene(float frameDelta = 0.01f) : harness(frameDelta) {
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        RegisterResourceTypes();
        RegisterZoneComponents();
        RegisterInteractionComponents();
        harness.GetScene().MakeActive();
        playerDB = std::make_shared<PlayerDB>();
        MC::Instance()->Add<PlayerDB>(playerDB, SetMode::Force);
        engine::GameObject* prototype = GetScene().CreateGameObject("Slot");
        slotTemplate = engine::ObjectTemplate::FromPrototype(*prototype);
        GetScene().DestroyImmediate(prototype);
    }
    ~BackpackScene() { MC::RemoveInstance(); }

    engine::Scene& GetScene() { return harness.GetScene(); }

    Resource* Item(const std::string& kind, engine::Vector3 position = {0, 0, -5}) {
        engine::GameObject* object = GetScene().CreateGameObject(kind);
        object->GetTransform().SetPosition(position);
        Resource* item = object->AddComponent<Resource>();
        item->type = ResourceType(kind);
        return item;
    }

    // A carrier at `at` with an anchor one unit up and a backpack of type B on it, not yet set up.
    template <typename B = BackpackStorageZone>
    B* Backpack(engine::Vector3 at = {}) {
        engine::GameObject* carrier = GetScene().CreateGameObject("Carrier");
        carrier->GetTransform().SetPosition(at);
        engine::GameObject* anchor = GetScene().CreateGameObject("Anchor", carrier->transform());
        anchor->GetTransform().SetLocalPosition({0, 1, 0});
        B* backpack = carrier->AddComponent<B>();
        backpack->defaultPatternPreferences = BackGrid(anchor->transform());
        backpack->backpackSlotTemplate.Reset(slotTemplate);
        backpack->jumpDuration = 0.2f;
        return backpack;
    }

    template <typename B = BackpackStorageZone>
    B* ReadyBackpack(int capacity, std::shared_ptr<ResourceList> list = nullptr, engine::Vector3 at = {}) {
        B* backpack = Backpack<B>(at);
        backpack->Init(list ? list : std::make_shared<ResourceList>(), capacity);
        return backpack;
    }

    // A storage at `at` holding one item of each given kind, in order.
    BaseStorageZone* Storage(const std::vector<std::string>& kinds, int capacity,
                             engine::Vector3 at = {5, 0, 0}) {
        engine::GameObject* object = GetScene().CreateGameObject("Storage");
        object->GetTransform().SetPosition(at);
        BaseStorageZone* zone = object->AddComponent<BaseStorageZone>();
        zone->defaultPatternPreferences.center.Reset(object->transform());
        auto list = std::make_shared<ResourceList>();
        for (const std::string& kind : kinds) list->emplace_back(Item(kind, at));
        zone->Init(list, capacity);
        return zone;
    }

    // Steps until every flight of 0.2 s has landed.
    void Land() { harness.StepSeconds(0.25); }

    engine::SceneHarness harness;
    std::shared_ptr<PlayerDB> playerDB;
    std::shared_ptr<engine::ObjectTemplate> slotTemplate;
};

// The kinds of the items in a list, in order.
inline std::vector<std::string> Kinds(const ResourceList& list) {
    std::vector<std::string> kinds;
    for (const engine::Ref<IBaseResource>& item : list)
        kinds.push_back(item.Get() ? item->Type().Value() : "dead");
    return kinds;
}

}  // namespace magicshop::backpack_test
