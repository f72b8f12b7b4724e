/*
 * Takes one station from unpaid to working. Setup reads the missing coins: with none left, Build
 * goes straight to EndBuild; otherwise a building site opens, and its BuiltCallback later calls
 * Build, which removes the site and plays the growing animation before EndBuild. Both ways meet in
 * EndBuild, which shows the logic, initialises it and raises the controller's own BuiltCallback.
 */
#include "game/production/BuildingController.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/assets/AssetRef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "game/bootstrap/GameEventSystem.h"

namespace magicshop {

void BuildingController::Setup() {
    if (isSetuped) return;
    // Must come before the flag is set, because DisableBuildingLogic does nothing once isSetuped
    // is true.
    DisableBuildingLogic();
    isSetuped = true;
    int remaining = GetRemainingCoinsToBuild();
    if (remaining <= 0) {
        Build();
    } else {
        InitBuildingZone(remaining);
    }
}

void BuildingController::DisableBuildingLogic() {
    if (isSetuped) return;
    if (BuildingLogic* logic = buildingLogic.Get()) logic->GetGameObject().SetActive(false);
}

int BuildingController::GetRemainingCoinsToBuild() {
    MC::Instance()->GetSingleComponent<LevelDB>(this, levelDB_);
    // Stored here for later use by InitBuildingZone and EndBuild, so this method has to run before
    // them, as it does in Setup.
    instanceId = InstanceId();
    // Without a level record the station counts as wholly unpaid, and nothing is entered.
    if (levelDB_ == nullptr) return defaultCoinCost;
    if (!levelDB_->buildingsDataDictionary.ContainsKey(instanceId))
        levelDB_->buildingsDataDictionary.Add(instanceId, defaultCoinCost);
    return levelDB_->buildingsDataDictionary.Get(instanceId);
}

void BuildingController::InitBuildingZone(int remaining) {
    if (!buildingZoneTemplate) {
        engine::Log::Warning(NoZoneTemplate);
        return;
    }
    engine::GameObject* site = GetScene().Instantiate(*buildingZoneTemplate, transform());
    if (site == nullptr) return;
    site->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    BuildingZone* zone = site->GetComponentInChildren<BuildingZone>(true);
    if (zone == nullptr) {
        engine::Log::Warning(NoZoneInTemplate);
        // A site without a BuildingZone could never report that it was paid, so the fresh copy is
        // removed again.
        GetScene().Destroy(site);
        return;
    }
    buildingZone.Reset(zone);
    zone->Init(instanceId, remaining);
    zone->BuiltCallback.Subscribe(this, &BuildingController::Build);

    // After Build, so that the station is on its way before the hub announces it.
    GameEventSystem* hub = nullptr;
    MC::Instance()->GetSingleComponent<GameEventSystem>(this, hub);
    if (hub != nullptr) {
        // The hub is looked up again when the site is filled, as it may be gone by then; the name
        // is copied, so the handler does not depend on this controller.
        engine::Ref<GameEventSystem> hubRef(hub);
        std::string name = GetGameObject().Name();
        zone->BuiltCallback.Subscribe(std::function<void()>([hubRef, name] {
            if (GameEventSystem* events = hubRef.Get()) events->HandleBuiltComplete(name);
        }));
    }
}

void BuildingController::Build() {
    BuildingZone* zone = buildingZone.Get();
    // No site was opened, so the station was already paid for at Setup and appears at once,
    // without growing.
    if (zone == nullptr) {
        EndBuild();
        return;
    }
    buildingZone.Reset();
    GetScene().Destroy(&zone->GetGameObject());
    PlayGrowing();
}

void BuildingController::PlayGrowing() {
    BuildingLogic* logic = buildingLogic.Get();
    if (logic == nullptr) return;
    BuiltVisualizationConfig* config = builtVisualizationConfig.Get();
    if (config == nullptr) {
        engine::Log::Warning(NoVisualization);
        // The animation is optional: without its settings the station is still finished and
        // announced.
        EndBuild();
        return;
    }
    engine::GameObject& object = logic->GetGameObject();
    object.SetActive(true);
    engine::Transform& shape = object.GetTransform();
    // Set in the same call that shows the object, so it is not seen at full size before the growth
    // starts.
    shape.SetLocalScale({0, 0, 0});

    engine::Ref<BuildingController> self(this);
    engine::Ref<engine::Transform> shapeRef(&shape);
    engine::AssetRef<engine::ObjectTemplate> vfx = config->BuiltVfx();
    std::shared_ptr<engine::Sequence> growing = engine::Tweens::Sequence(&GetScene());
    growing->Append(engine::Tweens::Scale(shape, 0.0f, 0.0f));
    growing->Append(engine::Tweens::Scale(shape, 1.0f, config->ScaleTime()));
    // Runs once full size is reached, so the effect is created under a parent whose scale is 1
    // instead of near 0.
    growing->AppendCallback([shapeRef, vfx] {
        engine::Transform* parent = shapeRef.Get();
        if (parent != nullptr && vfx) parent->GetGameObject().GetScene().Instantiate(*vfx, parent);
    });
    growing->SetLink(&object);
    // The logic is initialised only after the growth, and not at all if the controller is gone by
    // then.
    growing->OnComplete([self] {
        if (BuildingController* controller = self.Get()) controller->EndBuild();
    });
}

void BuildingController::EndBuild() {
    BuildingLogic* logic = buildingLogic.Get();
    if (logic == nullptr) return;
    // Needed for the paths that skip PlayGrowing's activation; after the animation the object is
    // already active.
    logic->GetGameObject().SetActive(true);
    // Init comes before the event, because listeners such as the building queue go on to the next
    // station and may rely on this one working.
    logic->Init(instanceId);
    BuiltCallback.Invoke(logic);
}

void BuildingController::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "defaultCoinCost", defaultCoinCost);
    engine::Visit(visitor, "buildingLogic", buildingLogic);
    engine::Visit(visitor, "buildingZoneTemplate", buildingZoneTemplate);
    engine::Visit(visitor, "builtVisualizationConfig", builtVisualizationConfig);
}

}  // namespace magicshop
