#pragma once
// Scenes for the fixed storages' tests: a placed object pool of potions, herbs, bags (the boxes)
// and plain books, the creator configuration for potions and herbs in the registry, and helpers
// for shelves, carriers and pooled items.
#include <memory>
#include <string>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/FixedStorageComponents.h"
#include "game/player/InteractionComponents.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/player/StorageZoneInteracter.h"
#include "game/production/ResourcesCreatorConfig.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/ZonesRegistration.h"
#include "tests/core/pool/PoolEntry.h"

namespace magicshop::fixed_test {

using pool_support::PlainTemplate;
using pool_support::PoolEntry;

constexpr PooledObjectType kPotionKind = PooledObjectType::MagicPotion;
constexpr PooledObjectType kHerbKind = PooledObjectType::MagicStick;
constexpr PooledObjectType kBagKind = PooledObjectType::ResourcesBag;  // carries a Resource "Box"
constexpr PooledObjectType kPlainKind = PooledObjectType::MagicBook;   // carries no Resource

class FixedScene {
public:
    explicit FixedScene(float frameDelta = 0.01f) : harness(frameDelta) {
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        RegisterZoneComponents();
        RegisterInteractionComponents();
        RegisterFixedStorageComponents();
        GetScene().MakeActive();
        auto info = std::make_shared<PooledObjectsInfo>();
        info->list = {PoolEntry(kPotionKind, ItemTemplate("Potion"), 2),
                      PoolEntry(kHerbKind, ItemTemplate("Herb"), 1),
                      PoolEntry(kBagKind, ItemTemplate("Box"), 1),
                      PoolEntry(kPlainKind, PlainTemplate(GetScene(), "Book"), 1)};
        pooler = GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(info);
        ObjectPooler::Instance();

        // The registry holds engine objects (assets too) without keeping them alive: the scene does.
        config = std::make_shared<ResourcesCreatorConfig>();
        config->types = std::make_shared<ResourcesCreatorConfig::TypesMap>();
        config->types->Add(ResourceType("Potion"), kPotionKind);
        config->types->Add(ResourceType("Herb"), kHerbKind);
        MC::Instance()->Add<ResourcesCreatorConfig>(config, SetMode::Force);
        MC::Instance()->Add<PlayerDB>(std::make_shared<PlayerDB>(), SetMode::Force);

        engine::GameObject* prototype = GetScene().CreateGameObject("Slot");
        slotTemplate = engine::ObjectTemplate::FromPrototype(*prototype);
        GetScene().DestroyImmediate(prototype);
    }
    ~FixedScene() { MC::RemoveInstance(); }
    FixedScene(const FixedScene&) = delete;
    FixedScene& operator=(const FixedScene&) = delete;

    engine::Scene& GetScene() { return harness.GetScene(); }

    // An item of a kind made outside the pool.
    Resource* LooseItem(const std::string& kind, engine::Vector3 position = {0, 0, -5}) {
        engine::GameObject* object = GetScene().CreateGameObject(kind);
        object->GetTransform().SetPosition(position);
        Resource* item = object->AddComponent<Resource>();
        item->type = ResourceType(kind);
        return item;
    }
    // An item taken from the pool, placed at `position`.
    Resource* PooledItem(PooledObjectType kind, engine::Vector3 position = {0, 0, -5}) {
        engine::GameObject* object = pooler->GetObject(kind);
        object->GetTransform().SetPosition(position);
        return object->GetComponent<Resource>();
    }
    bool IsIdleInPool(PooledObjectType kind, const engine::GameObject& object) const {
        const Pool* pool = pooler->FindPool(kind);
        return pool != nullptr && pool->Contains(object);
    }

    // A shelf at the origin with `markers` slot markers one unit apart along x, marker i turned
    // 10·(i+1) degrees about y; not yet set up.
    PrecalculatedImmutableStorage* Shelf(int markers, float yOffset) {
        engine::GameObject* object = GetScene().CreateGameObject("Shelf");
        auto* shelf = object->AddComponent<PrecalculatedImmutableStorage>();
        for (int i = 0; i < markers; ++i) {
            engine::GameObject* marker = GetScene().CreateGameObject("Marker", object->transform());
            marker->GetTransform().SetPosition({static_cast<float>(i), 0.5f, 2});
            marker->GetTransform().SetRotation(
                engine::Quaternion::Euler(0, 10.0f * static_cast<float>(i + 1), 0));
            shelf->precalculatedPositions.emplace_back(marker->transform());
        }
        shelf->yOffset = yOffset;
        shelf->actualJumpDuration = 0.2f;
        return shelf;
    }

    // A customer-like carrier at `at`: an interacter whose backpack shares its item list.
    StorageZoneInteracter* Carrier(int capacity, engine::Vector3 at = {3, 0, 0}) {
        engine::GameObject* carrier = GetScene().CreateGameObject("Carrier");
        carrier->GetTransform().SetPosition(at);
        engine::GameObject* anchor = GetScene().CreateGameObject("Anchor", carrier->transform());
        anchor->GetTransform().SetLocalPosition({0, 1, 0});
        auto* backpack = carrier->AddComponent<BackpackStorageZone>();
        backpack->defaultPatternPreferences.center.Reset(anchor->transform());
        backpack->defaultPatternPreferences.cellSize = {1, 1, 1};
        backpack->defaultPatternPreferences.xRowSize = 2;
        backpack->defaultPatternPreferences.zRowSize = 2;
        backpack->backpackSlotTemplate.Reset(slotTemplate);
        auto* interacter = carrier->AddComponent<StorageZoneInteracter>();
        interacter->storageZone.Reset(backpack);
        interacter->capacity = capacity;
        auto cadence = std::make_shared<PaymentConfig>();
        cadence->defaultCooldownTime = 0.1f;
        cadence->stepProgression = 0;
        cadence->minCooldownTime = 0.1f;
        interacter->paymentConfig.Reset(cadence);
        interacter->Init();
        return interacter;
    }

    // Steps until every flight of 0.2 s has landed.
    void Land() { harness.StepSeconds(0.25); }

    engine::SceneHarness harness;
    ObjectPooler* pooler = nullptr;
    std::shared_ptr<engine::ObjectTemplate> slotTemplate;
    std::shared_ptr<ResourcesCreatorConfig> config;

private:
    std::shared_ptr<engine::ObjectTemplate> ItemTemplate(const std::string& kind) {
        Resource* prototype = LooseItem(kind);
        auto made = engine::ObjectTemplate::FromPrototype(prototype->GetGameObject());
        GetScene().DestroyImmediate(&prototype->GetGameObject());
        return made;
    }
};

// The kinds of the items in a list, in order ("dead" for a destroyed item).
inline std::vector<std::string> Kinds(const ResourceList& list) {
    std::vector<std::string> kinds;
    for (const engine::Ref<IBaseResource>& item : list)
        kinds.push_back(item.Get() ? item->Type().Value() : "dead");
    return kinds;
}

inline float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    return engine::Quaternion::Angle(a, b);
}

}  // namespace magicshop::fixed_test
