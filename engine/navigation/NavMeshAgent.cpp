/*
 * Holds an agent's settings and hands its movement requests to the scene's NavigationSystem.
 * OnEnable registers the agent; OnDisable and the destructor unregister it. The system_ pointer
 * decides how calls behave: while it is null, queries return neutral values and requests have no
 * effect. Setters store the value first and then go through SettingsChanged, so the system reads
 * the new one.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/base/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

NavMeshAgent::NavMeshAgent() {
    // The NavigationSystem moves agents; they need no frame calls of their own.
    RequestFrameCalls(0);
}

// Covers an agent destroyed while still registered, so the system is told while the object still
// exists.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::Of(GetScene()).Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(*this);
}

// The flag is raised even without a system, so a change made while the agent is disabled stays
// marked.
void NavMeshAgent::SettingsChanged() {
    settingsDirty_ = true;
    if (system_) system_->ApplySettings(*this);
}

// Setting the same value again returns early, so calling this every frame does not reapply the
// settings. The setters below work the same way.
void NavMeshAgent::SetSpeed(float speed) {
    if (speed == speed_) return;
    speed_ = speed;
    SettingsChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    if (acceleration == acceleration_) return;
    acceleration_ = acceleration;
    SettingsChanged();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    if (distance == stoppingDistance_) return;
    stoppingDistance_ = distance;
    SettingsChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    SettingsChanged();
}

void NavMeshAgent::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    SettingsChanged();
}

void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidanceType type) {
    if (type == avoidance_) return;
    avoidance_ = type;
    SettingsChanged();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    SettingsChanged();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!system_) {
        Log::Warning("NavMeshAgent on \"" + GetGameObject().Name() +
                     "\": SetDestination needs an enabled agent on the navigation mesh");
        return false;
    }
    return system_->RequestDestination(*this, target);
}

// Falls back to the transform, so an idle agent reports where it stands rather than a stale
// target.
Vector3 NavMeshAgent::Destination() const {
    return hasDestination_ ? destination_ : GetTransform().Position();
}

bool NavMeshAgent::HasPath() const {
    return system_ && system_->HasPath(*this);
}
bool NavMeshAgent::PathPending() const {
    return system_ && system_->PathPending(*this);
}

// An agent without a system reports Invalid, the same answer as for having no path.
NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return system_ ? system_->PathStatus(*this) : NavMeshPathStatus::Invalid;
}

float NavMeshAgent::RemainingDistance() const {
    return system_ ? system_->RemainingDistance(*this) : 0.0f;
}

void NavMeshAgent::ResetPath() {
    if (system_) system_->ResetPath(*this);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!system_) {
        Log::Warning("NavMeshAgent on \"" + GetGameObject().Name() + "\": Warp needs an enabled agent");
        return false;
    }
    return system_->Warp(*this, position);
}

Vector3 NavMeshAgent::Velocity() const {
    return system_ ? system_->Velocity(*this) : Vector3{};
}

// Reading writes straight into the members and bypasses the setters, so SettingsChanged runs once
// at the end, after the last field is in. The stopped state and the destination are not visited
// and so are not part of the serialized data.
void NavMeshAgent::Fields(FieldVisitor& visitor) {
    Visit(visitor, "speed", speed_);
    Visit(visitor, "angularSpeed", angularSpeed_);
    Visit(visitor, "acceleration", acceleration_);
    Visit(visitor, "stoppingDistance", stoppingDistance_);
    Visit(visitor, "radius", radius_);
    Visit(visitor, "height", height_);
    Visit(visitor, "updateRotation", updateRotation_);
    Visit(visitor, "obstacleAvoidanceType", avoidance_);
    if (visitor.IsReading()) SettingsChanged();
}

}  // namespace engine
