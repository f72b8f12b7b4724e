#pragma once
// A test-side player for the real shop level: it steers by the player's position with a finger
// drag on the screen (the joystick), stands still where a player would, and presses on-screen
// buttons where they are drawn. It reads the scene only to know where things are and how the
// game stands, as a player sees it on the screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/registry/MC.h"
#include "engine/base/Clock.h"
#include "engine/base/DevicePlatform.h"
#include "engine/storage/Storage.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasWalker.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/TutorialDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/Player.h"
#include "game/production/BuildingController.h"
#include "game/production/BuildingQueueManager.h"

namespace magicshop::e2e {

// One run of the game on a virtual clock with its data directory; a second ShopRun on the same
// directory resumes the saved game.
class ShopRun {
public:
    explicit ShopRun(const std::filesystem::path& dataDir) {
        MC::RemoveInstance();
        app::AppOptions options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.logLevel = app::ConsoleLogLevel::Error;
        session = std::make_unique<app::GameSession>(options, clock);
        std::string error;
        started = session->Start(error);
        EXPECT_TRUE(started) << error;
        if (started) Frame();  // the start sequence runs in the first frame: the saved game is read
    }
    ~ShopRun() {
        if (started && !ended) session->End();
        session.reset();
        MC::RemoveInstance();
        engine::Storage::SetPersistentDataPath("");
    }
    ShopRun(const ShopRun&) = delete;
    ShopRun& operator=(const ShopRun&) = delete;

    // Stops as a phone stops an app: pause (the game is saved), then quit.
    void Stop() {
        session->End();
        ended = true;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    void Frame() {
        clock->Advance(kFrame);
        session->Step();
        gameTime += kFrame;
    }

    template <typename T>
    std::shared_ptr<T> Record() {
        std::shared_ptr<T> found;
        MC::Instance()->GetSingleComponent(static_cast<const ShopRun*>(nullptr), found, false);
        return found;
    }
    template <typename T>
    T* Registered() {
        T* found = nullptr;
        MC::Instance()->GetSingleComponent(static_cast<const ShopRun*>(nullptr), found, false);
        return found;
    }

    int Coins() { return Record<PlayerDB>()->coins.Value(); }
    int TutorialIndex() { return Record<TutorialDB>()->tutorialIndex; }
    // Coins still missing for a building (-1: none saved).
    int Missing(int buildingId) {
        int value = -1;
        Record<LevelDB>()->buildingsDataDictionary.TryGetValue(buildingId, value);
        return value;
    }
    bool Built(int buildingId) { return Missing(buildingId) == 0; }
    int BuiltCount() {
        int count = 0;
        for (const auto& [id, missing] : Record<LevelDB>()->buildingsDataDictionary) count += missing <= 0 ? 1 : 0;
        return count;
    }
    int Carried() {
        Player* player = session->FindPlayer();
        return player && player->Backpack() ? player->Backpack()->ObjectsCount() : 0;
    }
    engine::Vector3 Position() { return session->FindPlayer()->GetTransform().Position(); }

    engine::GameObject* Find(int id) {
        return dynamic_cast<engine::GameObject*>(session->GetScene().FindByInstanceId(id));
    }
    template <typename T>
    T* FindComponent(int id) {
        return dynamic_cast<T*>(session->GetScene().FindByInstanceId(id));
    }

    // ---- what a player does -------------------------------------------------------------------

    // Walks in a straight line to `target` (x, z) with the stick; false when not within reach in time.
    bool WalkTo(engine::Vector3 target, double timeout = 20) {
        const engine::Vector2 centre{270, 220};
        const float radius = 150;
        double until = gameTime + timeout;
        double stuckSince = gameTime;
        engine::Vector3 lastPosition = Position();
        bool pressed = false;
        int blocks = 0;
        while (gameTime < until) {
            engine::Vector3 p = Position();
            engine::Vector2 offset{target.x - p.x, target.z - p.z};
            float distance = offset.Magnitude();
            if (distance < 0.2f) break;
            if (engine::Vector3::Distance(p, lastPosition) > 0.05f) {
                lastPosition = p;
                stuckSince = gameTime;
            }
            // Blocked near the spot (customers stand there): this is as close as it gets.
            if (distance < 1.0f && gameTime - stuckSince > 0.5) break;
            engine::Vector2 direction = offset / distance;
            // Blocked (customers in the way): step sideways for a moment, first towards the middle
            // of the shop, the other way on the next block.
            if (gameTime - stuckSince > 0.5) {
                engine::Vector2 side{-direction.y, direction.x};
                engine::Vector2 toMiddle{-p.x, 2.0f - p.z};
                if (side.x * toMiddle.x + side.y * toMiddle.y < 0) side = side * -1.0f;
                if (blocks % 2 == 1) side = side * -1.0f;
                direction = side;
                if (gameTime - stuckSince > 1.3) {
                    stuckSince = gameTime;
                    ++blocks;
                }
            }
            // Slower when close, so the walk does not overshoot.
            float strength = distance < 0.6f ? 0.5f : 1.0f;
            if (!pressed) {
                session->Input().PointerDown(1, centre);
                pressed = true;
            }
            session->Input().PointerMove(1, centre + direction * (radius * strength));
            Frame();
        }
        if (pressed) session->Input().PointerUp(1, centre);
        Frame();
        engine::Vector3 p = Position();
        // Within reach: a station's zone is larger than this, and a customer may stand on the spot.
        return engine::Vector2{target.x - p.x, target.z - p.z}.Magnitude() < 1.0f;
    }

    // Stands still until `done` holds or `seconds` pass; whether it held.
    bool StandUntil(const std::function<bool()>& done, double seconds) {
        double until = gameTime + seconds;
        while (gameTime < until) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Stand(double seconds) {
        StandUntil([] { return false; }, seconds);
    }

    // Presses and releases the on-screen element of object `id` at its centre; false when it is
    // not drawn.
    bool Press(int id) {
        engine::GameObject* target = Find(id);
        if (target == nullptr || !target->ActiveInHierarchy()) return false;
        bool found = false;
        engine::Vector2 point;
        engine::CanvasWalker::WalkScene(session->GetScene(), [&](const engine::UiNode& node) {
            if (node.object == target) {
                point = node.screenRect.Center();
                found = true;
                return false;
            }
            return true;
        });
        if (!found) return false;
        session->Input().PointerDown(2, point);
        Frame();
        session->Input().PointerUp(2, point);
        Frame();
        return true;
    }

    std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    std::unique_ptr<app::GameSession> session;
    bool started = false;
    bool ended = false;
    double gameTime = 0;
};

}  // namespace magicshop::e2e
