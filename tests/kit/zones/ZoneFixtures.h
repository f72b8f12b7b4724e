#pragma once
// Scenes for the zones' tests: loose resource items and a zone with a grid centred on a child.
#include <memory>
#include <string>

#include "engine/assets/EngineRegistration.h"
#include "engine/testing/SceneHarness.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/ResourcesZone.h"
#include "kit/zones/ZonesRegistration.h"

namespace magicshop::zones_test {

// A 2 × 3 grid of unit cells with layers half a unit apart, centred at `at`.
inline GridZonePattern::Preferences UnitGrid(engine::Transform* center) {
    GridZonePattern::Preferences prefs;
    prefs.center.Reset(center);
    prefs.cellSize = {0.5f, 0.25f, 1};
    prefs.cellOffset = {0.5f, 0.25f, 0};
    prefs.xRowSize = 2;
    prefs.zRowSize = 3;
    return prefs;
}

class ZoneScene {
public:
    ZoneScene() : harness(1.0f / 100.0f) {
        engine::RegisterEngineComponents();
        RegisterResourceTypes();
        RegisterZoneComponents();
    }

    engine::Scene& GetScene() { return harness.GetScene(); }

    Resource* Item(const std::string& kind = "Potion", engine::Vector3 position = {0, 0, -5}) {
        engine::GameObject* object = GetScene().CreateGameObject(kind);
        object->GetTransform().SetPosition(position);
        Resource* item = object->AddComponent<Resource>();
        item->type = ResourceType(kind);
        return item;
    }

    // A zone of type Z on an object at `at`, its grid centred on a child "Center", set up with
    // `list` (a new one when null) and `capacity`.
    template <typename Z = ResourcesZone>
    Z* Zone(int capacity, std::shared_ptr<ResourceList> list = nullptr, engine::Vector3 at = {}) {
        engine::GameObject* object = GetScene().CreateGameObject("Zone");
        object->GetTransform().SetPosition(at);
        engine::GameObject* center = GetScene().CreateGameObject("Center", object->transform());
        Z* zone = object->AddComponent<Z>();
        zone->defaultPatternPreferences = UnitGrid(center->transform());
        zone->resourceJumpDuration = 0.2f;
        zone->Init(list ? list : std::make_shared<ResourceList>(), capacity);
        return zone;
    }

    // Enough frames for every flight of 0.2 s to land.
    void Land() { harness.StepSeconds(0.25); }

    engine::SceneHarness harness;
};

}  // namespace magicshop::zones_test
