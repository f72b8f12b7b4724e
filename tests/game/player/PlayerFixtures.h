#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/registry/MC.h"
#include "engine/camera/Camera.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/player/Player.h"
#include "game/upgrades/PlayerCapacityUpgrade.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace player_test {

// A stick the test holds where it wants.
class HeldStick final : public engine::JoystickSource {
public:
    engine::JoystickState Read(double) override { return state; }
    engine::JoystickState state;
};

// A fresh registry, the hub, the player and upgrade records, an upgrade controller with the
// player's speed and capacity upgrades, a main camera at the given yaw and a player with a round
// body, on a scene with physics and one physics step per frame (0.02 s).
class PlayerScene : public ::testing::Test {
protected:
    explicit PlayerScene(float cameraYaw = 0) : harness(0.02f) {
        magicshop::MC::RemoveInstance();
        engine::Scene& scene = harness.GetScene();
        scene.MakeActive();
        scene.AddSystem<engine::PhysicsWorld>();
        hub = scene.CreateGameObject("GameEventSystem")->AddComponent<magicshop::GameEventSystem>();
        playerDB = std::make_shared<magicshop::PlayerDB>();
        magicshop::MC::Instance()->Add<magicshop::PlayerDB>(playerDB, magicshop::SetMode::Force);
        magicshop::MC::Instance()->Add<magicshop::UpgradeDB>(upgradeDB, magicshop::SetMode::Force);
        upgrades = scene.CreateGameObject("UpgradeController")->AddComponent<magicshop::UpgradeController>();
        speedUpgrade = std::make_shared<magicshop::PlayerSpeedUpgrade>();
        capacityUpgrade = std::make_shared<magicshop::PlayerCapacityUpgrade>();
        upgrades->upgrades.emplace_back(speedUpgrade);
        upgrades->upgrades.emplace_back(capacityUpgrade);
        SetMovement(5, 15);

        engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        cameraObject->GetTransform().SetEulerAngles({50, cameraYaw, 0});
        camera = cameraObject->AddComponent<engine::Camera>();

        engine::GameObject* p = scene.CreateGameObject("Player");
        body = p->AddComponent<engine::Rigidbody>();
        body->SetFreezeRotation(true);
        p->AddComponent<engine::SphereCollider>()->SetRadius(0.35f);
        player = p->AddComponent<magicshop::Player>();
        player->rb.Reset(body);
    }
    ~PlayerScene() override { magicshop::MC::RemoveInstance(); }

    // Movement values of the speed upgrade's first level.
    void SetMovement(float speed, float rotateSpeed, float speedMultiplier = 1, int lvl = 0) {
        speedUpgrade->playerUpgradesData[lvl] = {speed, rotateSpeed, speedMultiplier, 0};
    }
    // As the level start does it: the player registers its upgrades, then the saved levels apply.
    void SetupPlayer() {
        player->Setup();
        upgrades->Init();
    }
    float Heading() const { return player->GetTransform().EulerAngles().y; }

    engine::SceneHarness harness;
    magicshop::GameEventSystem* hub = nullptr;
    std::shared_ptr<magicshop::PlayerDB> playerDB;
    std::shared_ptr<magicshop::UpgradeDB> upgradeDB = std::make_shared<magicshop::UpgradeDB>();
    magicshop::UpgradeController* upgrades = nullptr;
    std::shared_ptr<magicshop::PlayerSpeedUpgrade> speedUpgrade;
    std::shared_ptr<magicshop::PlayerCapacityUpgrade> capacityUpgrade;
    engine::Camera* camera = nullptr;
    engine::Rigidbody* body = nullptr;
    magicshop::Player* player = nullptr;
};

}  // namespace player_test
