#include "autopilot/Steering.h"

#include <algorithm>
#include <cmath>

#include "autopilot/FlatDistance.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"

namespace magicshop::autopilot {
namespace {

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
    // The time without progress counts from the start of this walk.
    markPending_ = true;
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
        // The mesh keeps a customer's width off the stations, and a station's zones often lie
        // against its body: the last leg goes on from the mesh's edge to the place itself, and the
        // player's body slides along whatever stands in the way.
        if (FlatDistance(path_.back(), place_) > 0.05f) path_.push_back(place_);
        // The first corner is where the player stands.
        corner_ = path_.size() > 1 ? 1 : 0;
        return;
    }
    // Off the mesh (pressed into a corner, or behind a station): back onto it first.
    engine::NavMeshHit back;
    if (mesh_ && mesh_->SamplePosition(player, 10, back) && FlatDistance(back.position, player) > 0.05f) {
        path_ = {player, back.position, place_};
        corner_ = 1;
        return;
    }
    path_ = {player, place_};
    corner_ = 1;
}

engine::JoystickState Steering::Steer(engine::Vector3 player, float cameraYaw, double time) {
    // Learn the stick's directions from the last push: a full push that moved the player about as
    // fast as it ever goes was not held up by a wall, so its direction is the stick's.
    if (lastPushed_) {
        const float dx = player.x - lastPosition_.x, dz = player.z - lastPosition_.z;
        const float step = std::hypot(dx, dz);
        fastestStep_ = std::max(fastestStep_, step);
        // Sliding along a wall at 18 degrees or more keeps below 95% of the full pace.
        if (step > 1e-3f && step >= 0.95f * fastestStep_) {
            const float moved = std::atan2(dx, dz) * engine::Mathf::Rad2Deg;
            const float pushed = std::atan2(lastStick_.x, lastStick_.y) * engine::Mathf::Rad2Deg;
            const float yaw = std::remainder(moved - pushed, 360.0f);
            // The median of the recent walks: a step glanced off a station or a customer is
            // outvoted by the steps that went where they were pushed.
            samples_.push_back(yaw);
            if (samples_.size() > 31) samples_.erase(samples_.begin());
            const float reference = samples_.front();
            std::vector<float> offsets;
            for (float sample : samples_) offsets.push_back(std::remainder(sample - reference, 360.0f));
            std::nth_element(offsets.begin(), offsets.begin() + static_cast<long>(offsets.size() / 2), offsets.end());
            learnedYaw_ = std::remainder(reference + offsets[offsets.size() / 2], 360.0f);
            learned_ = samples_.size() >= 5;
        }
    }
    lastPosition_ = player;
    lastPushed_ = false;
    engine::JoystickState state = Push(player, StickYaw(cameraYaw), time);
    if (state.pressed && state.direction.Magnitude() > 0.99f) {
        lastPushed_ = true;
        lastStick_ = state.direction;
    }
    return state;
}

engine::JoystickState Steering::Push(engine::Vector3 player, float stickYaw, double time) {
    if (!active_) return {};
    if (markPending_) {
        markPending_ = false;
        lastMark_ = player;
        lastMarkTime_ = time;
    }
    if (FlatDistance(player, lastMark_) > 0.2f) {
        lastMark_ = player;
        lastMarkTime_ = time;
    }
    // Arrived at the place, or as near as it gets: close by and pressed against what stands
    // between (a place inside a station's body is reached at its edge).
    const float distance = FlatDistance(player, place_);
    const bool atPlace = distance <= settings_.arrivalRadius;
    const bool blockedNear = distance <= settings_.nearRadius && time - lastMarkTime_ > settings_.blockedAfter;
    if (atPlace || blockedNear) {
        arrived_ = true;
        arrivedAt_ = distance;
        stuck_ = false;
        lastMark_ = player;
        lastMarkTime_ = time;
        return {};
    }
    if (arrived_ && distance <= std::max(settings_.arrivalRadius * 1.5f, arrivedAt_ + 0.3f)) return {};
    arrived_ = false;

    if (path_.empty() || time - plannedAt_ >= settings_.replanEvery) Plan(player, time);
    while (corner_ + 1 < path_.size() && FlatDistance(player, path_[corner_]) <= settings_.cornerRadius) ++corner_;

    stuck_ = time - lastMarkTime_ > settings_.stuckAfter;

    const engine::Vector3 target = path_[std::min(corner_, path_.size() - 1)];
    engine::Vector3 world{target.x - player.x, 0, target.z - player.z};
    // Held up for a second: step aside, to one side and then the other, as a thumb wiggles the
    // stick to get off a corner.
    const double held = time - lastMarkTime_;
    if (held > 1.0) {
        const int turn = static_cast<int>((held - 1.0) / 0.4) % 4;
        const float angles[] = {90, -90, 135, -135};
        world = engine::Quaternion::Euler(0, angles[turn], 0) * world;
    }
    const float length = std::hypot(world.x, world.z);
    if (length < 1e-4f) return {{}, true};
    // Ease off on the last metre of the whole path, never below a walking pace.
    const bool last = corner_ + 1 >= path_.size();
    const float deflection = last ? std::clamp(length / 1.0f, 0.35f, 1.0f) : 1.0f;
    world = world * (deflection / length);
    // The stick moves the player along the camera's view: undo the camera's yaw.
    const engine::Vector3 stick = engine::Quaternion::Euler(0, -stickYaw, 0) * world;
    return {{stick.x, stick.z}, true};
}

}  // namespace magicshop::autopilot
