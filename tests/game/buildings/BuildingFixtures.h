/*
 * Builds the scene the building tests run in: a level record, two virtual cameras and a build
 * queue that starts without stations. A test appends stations with Station, which hands each one
 * the same site template and built-effect config, and then starts the queue or sets up a station
 * itself. Remaining amounts live in the level record under the station's instance id, so a test
 * can seed the record before setup and read it back through Saved. Label and LogicObject look into
 * a live station and need its site or its logic to exist.
 */
#pragma once
// Scenes for the building tests: the coin scene (pool of coins, hub, player record) plus the level
// record, a camera controller, and a queue of stations each with a test logic and a site template
// whose counter label and landing point are part of the site.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/CameraController.h"
#include "game/bootstrap/LevelDB.h"
#include "game/coins/CoinObjectCreator.h"
#include "game/production/BuildingComponents.h"
#include "game/production/BuildingController.h"
#include "game/production/BuildingLogicTest.h"
#include "game/production/BuildingQueueManager.h"
#include "game/production/BuildingZone.h"
#include "game/production/BuiltVisualizationConfig.h"
#include "tests/game/coins/CoinFixtures.h"

namespace magicshop::buildings_test {

class BuildingScene : public coins_test::CoinScene {
public:
    BuildingScene() : coins_test::CoinScene(0.01f) {
        RegisterBuildingComponents();
        levelDB = std::make_shared<LevelDB>();
        // The same pointer goes into MC and into levelDB, so what the stations save is what the
        // tests read and seed.
        MC::Instance()->Add<LevelDB>(levelDB, SetMode::Force);

        engine::GameObject* cameras = GetScene().CreateGameObject("Cameras");
        camera = cameras->AddComponent<CameraController>();
        camera->playerCamera =
            GetScene().CreateGameObject("PlayerCam")->AddComponent<engine::VirtualCamera>();
        camera->targetCamera =
            GetScene().CreateGameObject("TargetCam")->AddComponent<engine::VirtualCamera>();

        siteTemplate = SiteTemplate();
        engine::GameObject* vfxPrototype = GetScene().CreateGameObject("BuiltVfx");
        visualization = std::make_shared<BuiltVisualizationConfig>();
        // Tests choose their waits against this half second: soon after the last landing a station
        // is still growing, and 0.6 s later it has finished.
        visualization->scaleTime = 0.5f;
        visualization->builtVfx.Reset(engine::ObjectTemplate::FromPrototype(*vfxPrototype));
        // The prototype has served its purpose once the template is made. Left in the scene, it
        // would be a stray effect beside the ones made for built stations.
        GetScene().DestroyImmediate(vfxPrototype);

        queue = GetScene().CreateGameObject("BuildQueue")->AddComponent<BuildingQueueManager>();
        queue->focusDuration = 2;
    }

    // A station at x = 10·index with a test logic on a child; appended to the queue.
    BuildingController* Station(const std::string& name, int cost) {
        // Read before the append below, so the stations stand at x = 0, 10, 20 and so on. A site
        // is 2 wide, which keeps neighbouring trigger volumes apart.
        float x = 10.0f * static_cast<float>(queue->controllersQueue.size());
        engine::GameObject* object = GetScene().CreateGameObject(name, queue->transform());
        object->GetTransform().SetPosition({x, 0, 0});
        auto* controller = object->AddComponent<BuildingController>();
        controller->defaultCoinCost = cost;
        controller->buildingLogic = GetScene()
                                        .CreateGameObject(name + "Logic", object->transform())
                                        ->AddComponent<BuildingLogicTest>();
        controller->buildingZoneTemplate.Reset(siteTemplate);
        controller->builtVisualizationConfig.Reset(visualization);
        queue->controllersQueue.emplace_back(controller);
        return controller;
    }

    static engine::GameObject& LogicObject(const BuildingController& controller) {
        return controller.GetBuildingLogic()->GetGameObject();
    }
    static std::string Label(const BuildingController& controller) {
        // Valid only while the site is open: the zone pointer is null before the station's turn
        // and again once it is built.
        return controller.GetBuildingZone()->remainingCoinsText->GetText();
    }
    int Saved(const BuildingController& controller) const {
        // A start value the tests never store. Since 0 and negative amounts count as paid, a
        // missing record must not look like either of them.
        int value = -100;
        levelDB->buildingsDataDictionary.TryGetValue(controller.InstanceId(), value);
        return value;
    }

    std::shared_ptr<LevelDB> levelDB;
    CameraController* camera = nullptr;
    BuildingQueueManager* queue = nullptr;
    std::shared_ptr<engine::ObjectTemplate> siteTemplate;
    std::shared_ptr<BuiltVisualizationConfig> visualization;

private:
    // A pad with a trigger volume, a landing point above it and the counter label.
    std::shared_ptr<engine::ObjectTemplate> SiteTemplate() {
        engine::GameObject* site = GetScene().CreateGameObject("Site");
        auto* box = site->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 1, 2});
        box->SetTrigger(true);
        auto* zone = site->AddComponent<BuildingZone>();
        engine::GameObject* center = GetScene().CreateGameObject("Center", site->transform());
        center->GetTransform().SetLocalPosition({0, 1, 0});
        zone->receiveCenter = center->transform();
        zone->remainingCoinsText =
            GetScene().CreateGameObject("Label", site->transform())->AddComponent<engine::Text>();
        // Shorter than the 0.25 s the payment test waits after each coin, so one coin lands before
        // the next is handed over.
        zone->coinRecieverConfig.jumpDuration = 0.2f;
        auto made = engine::ObjectTemplate::FromPrototype(*site);
        GetScene().DestroyImmediate(site);
        return made;
    }
};

}  // namespace magicshop::buildings_test
