/*
 * Builds the world that the resource tests run in. The scene object clears the shared registry,
 * registers the component types, turns short-lived prototypes into templates and hands those to a
 * pooler. Its destructor clears the registry again, so what one test registers does not reach the
 * next. Tests then take pooled items or make loose ones directly.
 */
#pragma once
// Scenes for the resource model's tests: a placed object pool whose potion and herb items carry a
// Resource, a kind whose objects do not, and helpers to step tweens.
#include <memory>
#include <string>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/testing/SceneHarness.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "tests/core/pool/PoolEntry.h"

namespace magicshop::resources_test {

using pool_support::PlainTemplate;
using pool_support::PoolEntry;

constexpr PooledObjectType kPotionKind = PooledObjectType::MagicPotion;
constexpr PooledObjectType kHerbKind = PooledObjectType::MagicStick;
constexpr PooledObjectType kPlainKind = PooledObjectType::MagicBook;  // objects without a Resource

class ResourceScene {
public:
    explicit ResourceScene(float frameDelta = 1.0f / 60.0f) : harness(frameDelta) {
        // An instance left over from earlier code would bring its registrations into this scene,
        // so it is removed before anything else is set up.
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        auto info = std::make_shared<PooledObjectsInfo>();
        // The last argument is the number of pooled objects: two potions, one herb, one book.
        // Tests count on these sizes, for example one potion left after one is taken.
        info->list = {PoolEntry(kPotionKind, ItemTemplate("Potion"), 2),
                      PoolEntry(kHerbKind, ItemTemplate("Herb"), 1),
                      PoolEntry(kPlainKind, PlainTemplate(GetScene(), "Book"), 1)};
        pooler = GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(info);
        // Called for its effect alone, and after the pool list has been assigned.
        ObjectPooler::Instance();
    }
    ~ResourceScene() { MC::RemoveInstance(); }
    // A copy's destructor would clear the shared registry while the first scene is still in use.
    ResourceScene(const ResourceScene&) = delete;
    ResourceScene& operator=(const ResourceScene&) = delete;

    engine::Scene& GetScene() { return harness.GetScene(); }

    // A live item of a kind, made outside the pool.
    Resource* LooseItem(const std::string& kind, engine::Vector3 position = {}) {
        engine::GameObject* object = GetScene().CreateGameObject(kind);
        object->GetTransform().SetPosition(position);
        Resource* item = object->AddComponent<Resource>();
        item->type = ResourceType(kind);
        return item;
    }

    engine::SceneHarness harness;
    ObjectPooler* pooler = nullptr;

private:
    std::shared_ptr<engine::ObjectTemplate> ItemTemplate(const std::string& kind) {
        Resource* prototype = LooseItem(kind);
        auto made = engine::ObjectTemplate::FromPrototype(prototype->GetGameObject());
        // The template has to be made first, since the prototype is gone after this call. Removing
        // it at once leaves no extra live item in the scene beside the pooled ones.
        GetScene().DestroyImmediate(&prototype->GetGameObject());
        return made;
    }
};

}  // namespace magicshop::resources_test
