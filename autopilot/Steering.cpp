#include "autopilot/Steering.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"

namespace magicshop::autopilot {
namespace {

float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How far off the mesh the player or a place may be and still be found on it.
constexpr float kSnap = 3.0f;

}  // namespace

Steering::Steering() : Steering(Settings{}) {}
Steering::Steering(Settings settings) : settings_(settings) {}

void Steering::SetDestination(engine::Vector3 place) {
    if (active_ && FlatDistance(place, place_) < 0.05f) return;
    active_ = true;
    place_ = place;
    path_.clear();
    corner_ = 0;
    plannedAt_ = -1e9;
    arrived_ = false;
    stuck_ = false;
}

void Steering::Stop() {
    active_ = false;
    path_.clear();
    arrived_ = false;
    stuck_ = false;
}

void Steering::Plan(engine::Vector3 player, double time) {
    plannedAt_ = time;
    path_.clear();
    corner_ = 0;
    if (mesh_ && mesh_->FindPath(player, place_, kSnap, path_) && !path_.empty()) {
        // The first corner is where the player stands.
        corner_ = path_.size() > 1 ? 1 : 0;
        return;
    }
    path_ = {player, place_};
    corner_ = 1;
}

engine::JoystickState Steering::Steer(engine::Vector3 player, float cameraYaw, double time) {
    if (!active_) return {};
    // Arrived at the place, or at the end of the path nearest to it (a place inside a station's
    // body is reached at its edge).
    const bool atPlace = FlatDistance(player, place_) <= settings_.arrivalRadius;
    const bool atPathEnd = !path_.empty() && FlatDistance(player, path_.back()) <= settings_.cornerRadius &&
                           FlatDistance(path_.back(), place_) <= settings_.arrivalRadius + 1.5f;
    if (atPlace || atPathEnd) {
        arrived_ = true;
        stuck_ = false;
        lastMark_ = player;
        lastMarkTime_ = time;
        return {};
    }
    if (arrived_ && FlatDistance(player, place_) <= settings_.arrivalRadius * 1.5f) return {};
    arrived_ = false;

    if (path_.empty() || time - plannedAt_ >= settings_.replanEvery) Plan(player, time);
    while (corner_ + 1 < path_.size() && FlatDistance(player, path_[corner_]) <= settings_.cornerRadius) ++corner_;

    if (FlatDistance(player, lastMark_) > 0.2f) {
        lastMark_ = player;
        lastMarkTime_ = time;
    }
    stuck_ = time - lastMarkTime_ > settings_.stuckAfter;

    const engine::Vector3 target = path_[std::min(corner_, path_.size() - 1)];
    engine::Vector3 world{target.x - player.x, 0, target.z - player.z};
    const float length = std::hypot(world.x, world.z);
    if (length < 1e-4f) return {{}, true};
    // Ease off on the last metre of the whole path, never below a walking pace.
    const bool last = corner_ + 1 >= path_.size();
    const float deflection = last ? std::clamp(length / 1.0f, 0.35f, 1.0f) : 1.0f;
    world = world * (deflection / length);
    // The stick moves the player along the camera's view: undo the camera's yaw.
    const engine::Vector3 stick = engine::Quaternion::Euler(0, -cameraYaw, 0) * world;
    return {{stick.x, stick.z}, true};
}

}  // namespace magicshop::autopilot
