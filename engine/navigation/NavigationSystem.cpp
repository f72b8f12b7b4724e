/*
 * Moves navigation agents through a scene by giving each agent that stands on the mesh a slot in a
 * Detour crowd. An update first carries outside changes from the agents into the crowd (moved
 * transforms, speed, avoidance), then steps the simulation, then writes positions and headings
 * back to the transforms. A slot of -1 means the agent is off the mesh; it is tried again when its
 * transform moves. The crowd and the mesh belong together: a new mesh means a new crowd, and the
 * agents lose their destinations. Destinations and warps are snapped to the nearest walkable point
 * first.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSourceCollector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/NumberText.h"

namespace engine {

namespace {

constexpr int kInitialCapacity = 64;
// Agents look for neighbours and walls to steer around within this many radii (3 m for a 0.5 m
// agent, enough to sidestep someone walking straight at them). A longer range costs more time
// per frame than it gives in steering.
constexpr float kNeighbourRangeRadii = 6.0f;
// Side of the crowd's neighbour grid cells (the crowd makes them three agent radii wide): larger
// than the neighbour range, so that a neighbour search reads at most four cells.
constexpr float kNeighbourGridCell = 4.0f;
// Long frames are simulated in steps of at most this length, so that steering and collision
// handling behave the same at any frame rate.
constexpr float kMaxStep = 0.05f;
// A transform further than this (squared: a tenth of a millimetre) from where the system put it
// was moved from outside.
constexpr float kMovedSqr = 1e-8f;
// Within this many radii of the end of its path an agent stops steering around walls and other
// agents (overlaps are still pushed apart): the crowd's avoidance treats the mesh's edges as
// walls a radius away, so without this an agent would stall short of a destination next to an
// obstacle, where the mesh already keeps it a radius clear.
constexpr float kFinalApproachRadii = 2.0f;
// Below this horizontal speed an agent does not turn.
constexpr float kTurnSpeedSqr = 0.01f;
// Corners of a measured path: a corridor has at most 256 polygons.
constexpr int kMaxStraightPath = 258;

std::string PointText(Vector3 p) {
    return "(" + NumberText::FormatFloat(p.x) + ", " + NumberText::FormatFloat(p.y) + ", " +
           NumberText::FormatFloat(p.z) + ")";
}

std::string AgentName(const NavMeshAgent& agent) {
    return "NavMeshAgent on \"" + agent.GetGameObject().Name() + "\"";
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

bool IsPending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The agent walks a corridor: a found path, or one being re-planned on the way.
bool HasCorridor(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID || (ag.targetReplan && IsPending(ag));
}

// Distance to the end of the path when the end is among the agent's next corners, else -1.
float VisibleEndDistance(const dtCrowdAgent& ag) {
    // The crowd keeps just the next few corners, so the last one need not be the end of the path;
    // the end flag tells. Callers take -1 as not yet known.
    if (ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) return -1;
    float d = 0;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(prev, &ag.cornerVerts[i * 3]);
        prev = &ag.cornerVerts[i * 3];
    }
    return d;
}

}  // namespace

// The Detour crowd with what the system keeps beside it. The owners map a slot back to its agent,
// null for a free slot, and must change together with count and the agent's slot_. The corner
// buffers are scratch space for RemainingDistance, mutable because that query is const, and shared
// between the agents.
struct NavigationSystem::Crowd {
    struct Deleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    std::unique_ptr<dtCrowd, Deleter> crowd;
    int capacity = 0;
    int count = 0;
    std::vector<NavMeshAgent*> owners;  // by crowd slot
    mutable std::vector<float> corners;
    mutable std::vector<unsigned char> cornerFlags;
    mutable std::vector<dtPolyRef> cornerPolys;

    // Null when Detour cannot allocate or set up the crowd. The crowd keeps a plain pointer to the
    // mesh, so the mesh must outlive it.
    static std::unique_ptr<Crowd> Make(const NavMesh& mesh, int capacity) {
        auto c = std::make_unique<Crowd>();
        c->crowd.reset(dtAllocCrowd());
        // Detour makes its grid cells three times this radius: 4 / 3 gives the 4 m cell. A mesh
        // made for wider agents raises it: agentRadius 2 gives 6 m cells.
        const float maxRadius = std::max(mesh.Settings().agentRadius, kNeighbourGridCell / 3.0f);
        if (!c->crowd || !c->crowd->init(capacity, maxRadius, mesh.Data().mesh.get())) {
            Log::Error("NavigationSystem: a crowd of " + std::to_string(capacity) +
                       " agents could not be made");
            return nullptr;
        }
        // Four avoidance qualities, from few velocity samples to many.
        dtObstacleAvoidanceParams params = *c->crowd->getObstacleAvoidanceParams(0);
        struct Quality {
            unsigned char divs, rings, depth;
        };
        const Quality qualities[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i) {
            params.velBias = 0.5f;
            params.adaptiveDivs = qualities[i].divs;
            params.adaptiveRings = qualities[i].rings;
            params.adaptiveDepth = qualities[i].depth;
            c->crowd->setObstacleAvoidanceParams(i, &params);
        }
        c->capacity = capacity;
        c->owners.assign(static_cast<size_t>(capacity), nullptr);
        c->corners.resize(kMaxStraightPath * 3);
        c->cornerFlags.resize(kMaxStraightPath);
        c->cornerPolys.resize(kMaxStraightPath);
        return c;
    }
};

namespace {

// Builds the whole parameter block from the agent's present settings; Detour takes the block as
// one, so even a speed change sends all of it. Radius and height stay at or above 0.01 and
// acceleration at or above 0, whatever the agent holds.
dtCrowdAgentParams MakeParams(NavMeshAgent& agent, float topSpeed, bool avoid) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(agent.Radius(), 0.01f);
    p.height = std::max(agent.Height(), 0.01f);
    p.maxAcceleration = std::max(agent.Acceleration(), 0.0f);
    p.maxSpeed = topSpeed;
    p.collisionQueryRange = p.radius * kNeighbourRangeRadii;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid && agent.ObstacleAvoidance() != ObstacleAvoidanceType::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The enum value 1 selects the first of the four qualities set in Make, index 0.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(agent.ObstacleAvoidance()) - 1);
    }
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    p.userData = &agent;
    return p;
}

}  // namespace

NavigationSystem& NavigationSystem::Of(Scene& scene) {
    if (NavigationSystem* system = scene.GetSystem<NavigationSystem>()) return *system;
    return *scene.AddSystem<NavigationSystem>();
}

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : agents_) {
        agent->system_ = nullptr;
        agent->listIndex_ = -1;
        agent->slot_ = -1;
        agent->hasDestination_ = false;
    }
}

bool NavigationSystem::BuildNavMesh(const Scene& scene, const NavMeshBuildSettings& settings) {
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(NavMeshSourceCollector::Collect(scene), settings);
    // On a failed build the mesh in use, the crowd and the destinations stay as they were.
    if (!mesh) return false;
    SetNavMesh(std::move(mesh));
    return true;
}

// Replaces the mesh, or takes it away when null. Slots and destinations refer to the old crowd and
// to polygons of the old mesh, so they are dropped for all agents before anything is replaced.
void NavigationSystem::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    for (NavMeshAgent* agent : agents_) {
        agent->slot_ = -1;
        agent->hasDestination_ = false;
    }
    // The crowd points into the old mesh and has to go before it.
    crowd_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    // Room for all agents at once, so that placing them does not grow the crowd: 100 agents give
    // 128 slots.
    int capacity = kInitialCapacity;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    crowd_ = Crowd::Make(*mesh_, capacity);
    if (!crowd_) return;
    for (NavMeshAgent* agent : agents_) {
        agent->offMeshReported_ = false;
        Place(*agent, agent->GetTransform().Position(), true);
    }
}

bool NavigationSystem::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    if (!mesh_) {
        hit = NavMeshHit{};
        return false;
    }
    return mesh_->SamplePosition(point, maxDistance, hit);
}

int NavigationSystem::AgentCount() const {
    return crowd_ ? crowd_->count : 0;
}

// ---- Agents joining and leaving ----------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (agent.system_ == this) return;
    agent.system_ = this;
    agent.listIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    agent.settingsDirty_ = true;
    agent.offMeshReported_ = false;
    agent.hasDestination_ = false;
    agent.syncedPosition_ = agent.GetTransform().Position();
    if (crowd_) Place(agent, agent.syncedPosition_, true);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    if (agent.system_ != this) return;
    RemoveFromCrowd(agent);
    const size_t index = static_cast<size_t>(agent.listIndex_);
    // Removal in constant time: the last agent takes the freed place and learns its new index.
    // listIndex_ is cleared only afterwards, because the last agent may be the one leaving.
    agents_[index] = agents_.back();
    agents_[index]->listIndex_ = static_cast<int>(index);
    agents_.pop_back();
    agent.system_ = nullptr;
    agent.listIndex_ = -1;
}

// Finds the point on the mesh nearest to `point`, looking in a box that reaches `horizontal` and
// `vertical` to either side. `found` and `polygon` are written only on success.
bool NavigationSystem::NearestWalkable(Vector3 point, float horizontal, float vertical, Vector3& found,
                                       std::uint64_t& polygon) const {
    if (!mesh_) return false;
    NavMeshData& data = mesh_->Data();
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {horizontal, vertical, horizontal};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero polygon when the box holds none, so both are checked.
    if (dtStatusFailed(data.query->findNearestPoly(center, extents, &data.filter, &ref, nearest)) || ref == 0)
        return false;
    found = ToVector(nearest);
    polygon = ref;
    return true;
}

// Gives an agent without a slot a place in the crowd and moves its transform to the snapped point.
// The agent starts without a destination. False when there is no crowd, no walkable point or no
// free slot to be had.
bool NavigationSystem::Place(NavMeshAgent& agent, Vector3 position, bool reportFailure) {
    if (!crowd_) return false;
    Vector3 point;
    std::uint64_t polygon = 0;
    if (!NearestWalkable(position, snapDistance_, snapDistance_, point, polygon)) {
        // Remembering the spot keeps BeforeStep from searching again each frame until the
        // transform moves.
        agent.syncedPosition_ = position;
        if (reportFailure && !agent.offMeshReported_)
            Log::Warning(AgentName(agent) + ": no walkable point within " +
                         NumberText::FormatFloat(snapDistance_) + " m of " + PointText(position) +
                         "; the agent is not on the navigation mesh");
        // Set even when nothing was logged, so one stay off the mesh gives at most one of these
        // warnings.
        agent.offMeshReported_ = true;
        return false;
    }
    if (crowd_->count == crowd_->capacity) {
        // Twice the room: the agents move over with their positions, velocities and destinations.
        auto bigger = Crowd::Make(*mesh_, crowd_->capacity * 2);
        if (!bigger) return false;
        for (int slot = 0; slot < crowd_->capacity; ++slot) {
            NavMeshAgent* owner = crowd_->owners[static_cast<size_t>(slot)];
            if (!owner) continue;
            const dtCrowdAgent* old = crowd_->crowd->getAgent(slot);
            const int moved = bigger->crowd->addAgent(old->npos, &old->params);
            dtVcopy(bigger->crowd->getEditableAgent(moved)->vel, old->vel);
            bigger->owners[static_cast<size_t>(moved)] = owner;
            ++bigger->count;
            owner->slot_ = moved;
            // A fresh crowd agent has no target. The stored polygon is still good because both
            // crowds use the same mesh; the path itself is searched anew.
            if (owner->hasDestination_) {
                const float dest[3] = {owner->destination_.x, owner->destination_.y, owner->destination_.z};
                bigger->crowd->requestMoveTarget(moved, static_cast<dtPolyRef>(owner->destinationPolygon_),
                                                 dest);
            }
        }
        crowd_ = std::move(bigger);
    }
    const float pos[3] = {point.x, point.y, point.z};
    const dtCrowdAgentParams params = MakeParams(agent, TopSpeed(agent, -1), true);
    const int slot = crowd_->crowd->addAgent(pos, &params);
    if (slot < 0) {
        Log::Error(AgentName(agent) + ": the crowd refused the agent");
        return false;
    }
    crowd_->owners[static_cast<size_t>(slot)] = &agent;
    ++crowd_->count;
    agent.slot_ = slot;
    agent.appliedMaxSpeed_ = params.maxSpeed;
    agent.appliedAvoidance_ = true;
    agent.settingsDirty_ = false;
    agent.offMeshReported_ = false;
    agent.hasDestination_ = false;
    agent.remainingStamp_ = -1;
    Transform& t = agent.GetTransform();
    t.SetPosition(point);
    // Read back from the transform, so that rounding on the way through it is not taken for a
    // move.
    agent.syncedPosition_ = t.Position();
    return true;
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent& agent) {
    if (agent.slot_ >= 0 && crowd_) {
        crowd_->crowd->removeAgent(agent.slot_);
        crowd_->owners[static_cast<size_t>(agent.slot_)] = nullptr;
        --crowd_->count;
    }
    agent.slot_ = -1;
    agent.hasDestination_ = false;
    agent.remainingStamp_ = -1;
}

// Moves an agent that already has a slot, which the caller must have checked, and keeps that slot.
// If no walkable point is near, nothing about the agent changes.
bool NavigationSystem::Teleport(NavMeshAgent& agent, Vector3 position, bool keepDestination) {
    Vector3 point;
    std::uint64_t polygon = 0;
    if (!NearestWalkable(position, snapDistance_, snapDistance_, point, polygon)) return false;
    dtCrowd& crowd = *crowd_->crowd;
    crowd.resetMoveTarget(agent.slot_);
    // What the crowd does for a new agent, in its existing slot.
    dtCrowdAgent* ag = crowd.getEditableAgent(agent.slot_);
    const float pos[3] = {point.x, point.y, point.z};
    ag->corridor.reset(static_cast<dtPolyRef>(polygon), pos);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    dtVcopy(ag->npos, pos);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    Transform& t = agent.GetTransform();
    t.SetPosition(point);
    agent.syncedPosition_ = t.Position();
    agent.remainingStamp_ = -1;
    // A move from outside keeps the goal and searches a new path from here; a warp gives it up.
    if (keepDestination && agent.hasDestination_) {
        const float dest[3] = {agent.destination_.x, agent.destination_.y, agent.destination_.z};
        crowd.requestMoveTarget(agent.slot_, static_cast<dtPolyRef>(agent.destinationPolygon_), dest);
    } else {
        agent.hasDestination_ = false;
    }
    return true;
}

// ---- Requests from agents ----------------------------------------------------------------------

bool NavigationSystem::RequestDestination(NavMeshAgent& agent, Vector3 target) {
    if (agent.slot_ < 0) {
        Log::Warning(AgentName(agent) + ": SetDestination needs an enabled agent on the navigation mesh");
        return false;
    }
    Vector3 point;
    std::uint64_t polygon = 0;
    if (!NearestWalkable(target, snapDistance_, snapDistance_, point, polygon)) {
        Log::Warning(AgentName(agent) + ": no walkable point within " +
                     NumberText::FormatFloat(snapDistance_) + " m of the destination " + PointText(target));
        return false;
    }
    const float pos[3] = {point.x, point.y, point.z};
    if (!crowd_->crowd->requestMoveTarget(agent.slot_, static_cast<dtPolyRef>(polygon), pos)) {
        Log::Warning(AgentName(agent) + ": the crowd refused the destination " + PointText(target));
        return false;
    }
    agent.hasDestination_ = true;
    // The snapped point, not the one asked for, is the destination from here on.
    agent.destination_ = point;
    agent.destinationPolygon_ = polygon;
    agent.remainingStamp_ = -1;
    // The new path is still pending, so EndDistance gives -1 and braking for the old destination
    // ends at once.
    ApplySettings(agent);
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    if (agent.slot_ < 0) return;
    crowd_->crowd->resetMoveTarget(agent.slot_);
    agent.hasDestination_ = false;
    agent.remainingStamp_ = -1;
    ApplySettings(agent);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    if (!crowd_) {
        Log::Warning(AgentName(agent) + ": cannot warp to " + PointText(position) +
                     ", there is no navigation mesh");
        return false;
    }
    const bool done = agent.slot_ >= 0 ? Teleport(agent, position, false) : Place(agent, position, false);
    if (!done)
        Log::Warning(AgentName(agent) + ": cannot warp to " + PointText(position) +
                     ", no walkable point within " + NumberText::FormatFloat(snapDistance_) + " m");
    return done;
}

// Gives -1 whenever the end is not in sight: off the mesh, no destination, first search pending,
// or more corners to go than the crowd holds.
float NavigationSystem::EndDistance(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0 || !crowd_ || !agent.hasDestination_) return -1;
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(agent.slot_);
    return HasCorridor(ag) ? VisibleEndDistance(ag) : -1;
}

// Top speed for the crowd, 0 while stopped. With acceleration 8, stopping distance 1 and the end 2
// m away, the limit is sqrt(2 * 8 * 1) = 4 m/s; at 1 m it is 0. With a stopping distance of 0 or
// an unknown end (-1), the agent's own speed is the only limit.
float NavigationSystem::TopSpeed(const NavMeshAgent& agent, float endDistance) const {
    if (agent.stopped_) return 0;
    float speed = std::max(agent.speed_, 0.0f);
    // Brake so as to come to rest at the stopping distance: v^2 = 2 a d.
    if (agent.stoppingDistance_ > 0 && endDistance >= 0)
        speed = std::min(speed, std::sqrt(2.0f * std::max(agent.acceleration_, 0.0f) *
                                          std::max(endDistance - agent.stoppingDistance_, 0.0f)));
    return speed;
}

// False close to the end: with radius 0.5 and stopping distance 1, avoidance goes off within 2 m.
// An unknown end counts as far away.
bool NavigationSystem::Avoids(const NavMeshAgent& agent, float endDistance) const {
    return endDistance < 0 ||
           endDistance > agent.stoppingDistance_ + kFinalApproachRadii * std::max(agent.radius_, 0.01f);
}

void NavigationSystem::ApplySettings(NavMeshAgent& agent) {
    if (agent.slot_ < 0 || !crowd_) {
        agent.settingsDirty_ = true;
        return;
    }
    const float end = EndDistance(agent);
    const dtCrowdAgentParams params = MakeParams(agent, TopSpeed(agent, end), Avoids(agent, end));
    crowd_->crowd->updateAgentParameters(agent.slot_, &params);
    agent.appliedMaxSpeed_ = params.maxSpeed;
    agent.appliedAvoidance_ = Avoids(agent, end);
    agent.settingsDirty_ = false;
}

bool NavigationSystem::HasPath(const NavMeshAgent& agent) const {
    return agent.slot_ >= 0 && agent.hasDestination_ && HasCorridor(*crowd_->crowd->getAgent(agent.slot_));
}

// Only the first search for a destination counts; during a re-plan the agent still walks its old
// path and HasPath is true.
bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0 || !agent.hasDestination_) return false;
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(agent.slot_);
    return IsPending(ag) && !ag.targetReplan;
}

NavMeshPathStatus NavigationSystem::PathStatus(const NavMeshAgent& agent) const {
    if (!HasPath(agent)) return NavMeshPathStatus::Invalid;
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(agent.slot_);
    // The corridor ends in the target's polygon only when a way there was found; otherwise it
    // stops at the nearest polygon the search could reach.
    return ag.corridor.getLastPoly() == ag.targetRef ? NavMeshPathStatus::Complete
                                                     : NavMeshPathStatus::Partial;
}

// Length of the path still to walk, by the cheapest means that gives it. The result is kept until
// the next update, since the full search below is costly; setting remainingStamp_ to -1 drops it.
float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0 || !agent.hasDestination_) return 0;
    if (agent.remainingStamp_ == updateCount_) return agent.remainingCache_;
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(agent.slot_);
    float distance = 0;
    if (IsPending(ag) && !ag.targetReplan) {
        distance = Vector3::Distance(ToVector(ag.npos), agent.destination_);
    } else if (HasCorridor(ag) && VisibleEndDistance(ag) >= 0) {
        // The crowd's next corners reach the end: they are the whole remaining path.
        distance = VisibleEndDistance(ag);
    } else if (HasCorridor(ag)) {
        const dtPathCorridor& corridor = ag.corridor;
        int count = 0;
        const dtStatus status = mesh_->Data().query->findStraightPath(
            ag.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
            crowd_->corners.data(), crowd_->cornerFlags.data(), crowd_->cornerPolys.data(), &count,
            kMaxStraightPath);
        const float* prev = ag.npos;
        if (dtStatusSucceed(status)) {
            for (int i = 0; i < count; ++i) {
                const float* corner = &crowd_->corners[static_cast<size_t>(i) * 3];
                distance += dtVdist(prev, corner);
                prev = corner;
            }
        }
        // If the search failed, prev is still the agent and this adds the straight line to the
        // end; if the buffer filled up, it adds the line from the last corner that fitted.
        if (dtStatusFailed(status) || (status & DT_BUFFER_TOO_SMALL) != 0)
            distance += dtVdist(prev, corridor.getTarget());
    }
    agent.remainingCache_ = distance;
    agent.remainingStamp_ = updateCount_;
    return distance;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
    if (agent.slot_ < 0) return {};
    return ToVector(crowd_->crowd->getAgent(agent.slot_)->vel);
}

// ---- The frame ---------------------------------------------------------------------------------

void NavigationSystem::BeforeStep(NavMeshAgent& agent) {
    const Vector3 position = agent.GetTransform().Position();
    // Compared with where the system last left it, so its own writes do not count as moves.
    const bool moved = (position - agent.syncedPosition_).SqrMagnitude() > kMovedSqr;
    if (agent.slot_ < 0) {
        // Off the mesh: try again wherever the transform is moved to.
        if (moved) Place(agent, position, true);
        return;
    }
    // With no mesh near the new place the agent leaves the crowd and loses its destination; the
    // transform stays where it was put.
    if (moved && !Teleport(agent, position, true)) {
        RemoveFromCrowd(agent);
        agent.syncedPosition_ = position;
        Log::Warning(AgentName(agent) + ": moved to " + PointText(position) + ", no walkable point within " +
                     NumberText::FormatFloat(snapDistance_) + " m; the agent is not on the navigation mesh");
        agent.offMeshReported_ = true;
        return;
    }
    const float end = EndDistance(agent);
    // Exact comparison works because an unchanged agent gives the very same numbers. While
    // braking, the limit shifts with the distance, so settings go out again as it walks.
    if (agent.settingsDirty_ || TopSpeed(agent, end) != agent.appliedMaxSpeed_ ||
        Avoids(agent, end) != agent.appliedAvoidance_)
        ApplySettings(agent);
}

void NavigationSystem::AfterStep(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(agent.slot_);
    Transform& t = agent.GetTransform();
    t.SetPosition(ToVector(ag.npos));
    agent.syncedPosition_ = t.Position();
    if (!agent.updateRotation_ || !agent.hasDestination_ || !HasCorridor(ag)) return;
    const Vector3 flat{ag.vel[0], 0, ag.vel[2]};
    if (flat.SqrMagnitude() < kTurnSpeedSqr) return;
    // Runs once per frame after all steps, so it turns by the whole frame time.
    t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(flat),
                                            std::max(agent.angularSpeed_, 0.0f) * deltaTime));
}

void NavigationSystem::Update(Scene& scene, float deltaTime) {
    // Counts even without a crowd or elapsed time, so the distances cached since the last update
    // expire.
    ++updateCount_;
    if (!crowd_) return;
    for (size_t i = 0; i < agents_.size(); ++i) BeforeStep(*agents_[i]);
    // A paused frame still takes over moved transforms and changed settings.
    if (deltaTime <= 0) return;
    // A frame of 0.12 s gives ceil(2.4) = 3 steps of 0.04 s; one shorter than 0.05 s is a single
    // step.
    const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / kMaxStep)));
    const float step = deltaTime / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) crowd_->crowd->update(step, nullptr);
    for (NavMeshAgent* agent : agents_)
        if (agent->slot_ >= 0) AfterStep(*agent, deltaTime);
}

}  // namespace engine
