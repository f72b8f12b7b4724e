#pragma once
#include <memory>
#include <vector>

#include "engine/input/JoystickSource.h"
#include "engine/math/Vector3.h"

namespace engine {
class NavMesh;
}

namespace magicshop::autopilot {

// Walks the player to a place along the navigation mesh, round the stations and walls, by
// pushing the stick as a thumb would: towards the next corner of the path, turned into the
// camera's view (the stick's "up" is the camera's forward on the floor), easing off on the last
// metre so the player stops inside the place instead of running through it.
class Steering {
public:
    struct Settings {
        float cornerRadius = 0.3f;   // a corner this close counts as passed
        float arrivalRadius = 0.6f;  // this close to the place, the player stops
        // Within this distance, a player that gains nothing for blockedAfter seconds is as near as
        // it gets (pressed against the station the place belongs to) and stops there.
        float nearRadius = 2.0f;
        double blockedAfter = 0.5;
        double replanEvery = 1.0;    // seconds between path queries while walking
        double stuckAfter = 3.0;     // seconds without getting 0.2 m further: unreachable
    };

    Steering();
    explicit Steering(Settings settings);

    // Without a mesh the player walks straight at the place.
    void SetNavMesh(std::shared_ptr<const engine::NavMesh> mesh) { mesh_ = std::move(mesh); }

    // Sets the place to walk to; a new place drops the path.
    void SetDestination(engine::Vector3 place);
    // Stops and lets go of the stick.
    void Stop();

    // The stick for this moment, from the player's position, the camera's yaw (degrees) and the
    // game time. The stick's directions on the floor are what the player's own walks show: the
    // camera's yaw is only the first guess. The game turns the camera away now and then (to show
    // a new site) while the stick keeps the directions it had, and a person steers by what the
    // character does, not by where the camera looks.
    engine::JoystickState Steer(engine::Vector3 player, float cameraYaw, double time);
    // The yaw (degrees) the stick is turned by; the camera's until a walk has shown it.
    float StickYaw(float cameraYaw) const { return learned_ ? learnedYaw_ : cameraYaw; }

    bool Arrived() const { return arrived_; }
    bool Stuck() const { return stuck_; }
    const std::vector<engine::Vector3>& Path() const { return path_; }

private:
    void Plan(engine::Vector3 player, double time);
    engine::JoystickState Push(engine::Vector3 player, float stickYaw, double time);

    Settings settings_;
    std::shared_ptr<const engine::NavMesh> mesh_;
    bool active_ = false;
    engine::Vector3 place_;
    std::vector<engine::Vector3> path_;
    size_t corner_ = 0;
    double plannedAt_ = -1e9;
    bool arrived_ = false;
    bool stuck_ = false;
    engine::Vector3 lastMark_;
    double lastMarkTime_ = 0;
    bool markPending_ = true;
    // What the last walk showed of the stick's directions.
    bool learned_ = false;
    float learnedYaw_ = 0;
    bool lastPushed_ = false;
    engine::Vector2 lastStick_;
    engine::Vector3 lastPosition_;
    float fastestStep_ = 0;
    std::vector<float> samples_;
    float arrivedAt_ = 0;
};

}  // namespace magicshop::autopilot
