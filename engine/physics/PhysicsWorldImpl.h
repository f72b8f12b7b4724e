#pragma once
// Engine-internal: the Box2D side of the physics world. Only engine/physics/*.cpp include this
// header; nothing above the engine sees Box2D.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TransformTrail.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct BodyRecord;

// A collider's shape in the frame of the Box2D body that carries it.
struct Geometry {
    b2Vec2 center{0, 0};
    float angle = 0;
    float halfX = 0, halfY = 0;  // boxes
    float radius = 0;            // circles
    bool operator==(const Geometry& o) const {
        return center.x == o.center.x && center.y == o.center.y && angle == o.angle && halfX == o.halfX &&
               halfY == o.halfY && radius == o.radius;
    }
};

// One collider in the world.
//
// Where its fixture lives:
//   - on its Rigidbody's body, when it has one and is solid, or is a trigger of a dynamic body;
//   - on a body of its own otherwise: a static body for a solid static collider, and for a
//     trigger without a dynamic body a sensor-only dynamic "proxy" body placed at the collider's
//     transform. Box2D pairs shapes only when one body is dynamic; the proxy lets kinematic and
//     static triggers meet kinematic bodies, and the contact filter drops the static-static pairs.
struct ColliderRecord {
    PhysicsWorld::Impl* world = nullptr;
    Ref<Collider> ref;
    Collider* collider = nullptr;
    BodyRecord* owner = nullptr;   // null: static
    b2Body* ownBody = nullptr;     // the static or proxy body; null when on owner->body
    b2Fixture* fixture = nullptr;  // null while detached
    bool trigger = false;
    ColliderShape shape;
    Vector3 scale{1, 1, 1};
    Geometry geometry;
    // The parent of the collider's transform when the owner was found (a re-parented collider
    // looks for its body again).
    const Transform* parent = nullptr;
    // The transform pose the own body was placed at.
    Vector3 syncedPosition{};
    Quaternion syncedRotation{};
    // The collider's transform and its parents when pose, scale and shape were last compared.
    TransformTrail trail;
    size_t index = 0;  // in Impl::colliders
};

// One Rigidbody in the world.
struct BodyRecord {
    PhysicsWorld::Impl* world = nullptr;
    Ref<Rigidbody> ref;
    Rigidbody* rigidbody = nullptr;
    b2Body* body = nullptr;
    bool kinematic = false;
    bool removing = false;
    std::vector<ColliderRecord*> colliders;
    // The transform pose when body and transform last agreed.
    Vector3 syncedPosition{};
    Quaternion syncedRotation{};
    // The body pose at that moment.
    b2Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;
    // The body's transform and its parents at that moment.
    TransformTrail trail;
    size_t index = 0;  // in Impl::bodies
};

// A trigger pair that overlaps now.
struct TriggerPair {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool alive = true;
};

// One side of a buffered notification. The shared pointers keep the collider and its objects in
// memory until the notification has gone out, even if they are destroyed meanwhile.
struct EventSide {
    std::shared_ptr<Collider> collider;
    std::shared_ptr<GameObject> object;
    std::shared_ptr<GameObject> bodyObject;  // the Rigidbody's object when it is another one
    Ref<Rigidbody> rigidbody;
    Vector3 velocity{};
    bool objectLeaving = false;  // the collider left the world: its own object gets nothing
};

struct PendingEvent {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Kind kind = Kind::TriggerEnter;
    EventSide a, b;
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;

    Impl();
    ~Impl() override;

    // Registration (from the components' enable and disable).
    void AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord* record);
    void AddBody(Rigidbody& body);
    void RemoveBody(BodyRecord* record);
    // A changed trigger flag or body kind: the fixtures are made anew.
    void RebuildCollider(ColliderRecord* record);
    void RebuildBody(BodyRecord* record);
    // A changed size: the shape is changed in place, so its contacts go on.
    void RefreshShape(ColliderRecord* record);
    void UpdateMass(BodyRecord* record);

    void Step(float dt);
    void RemoveObject(GameObject& object);

    // Box2D callbacks: buffered, never delivered from here.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    b2World world;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<physics_detail::TriggerPair> pairs;
    std::unordered_map<const b2Contact*, size_t> pairIndex;  // lookups only, never iterated
    size_t deadPairs = 0;
    std::vector<physics_detail::PendingEvent> events;
    size_t nextEvent = 0;
    bool delivering = false;
    ColliderRecord* leaving = nullptr;  // the collider whose fixture is being removed for good

private:
    void AttachFixture(ColliderRecord* record);
    void DetachFixture(ColliderRecord* record, bool leavingWorld);
    void CreateB2Body(BodyRecord* record);
    void DestroyB2Body(BodyRecord* record, bool collidersLeaving);
    BodyRecord* FindOwner(const Collider& collider) const;
    physics_detail::Geometry ComputeGeometry(const ColliderRecord& record) const;
    void ApplyGeometry(ColliderRecord* record, const physics_detail::Geometry& geometry);
    void MoveOwnBody(ColliderRecord* record, Vector3 position, Quaternion rotation);
    void WakeAround(b2Body* body);

    void SyncBodiesFromTransforms(float dt);
    void SyncCollidersFromTransforms();
    void WriteBackDynamicBodies();
    void CompactPairs();
    physics_detail::EventSide MakeSide(ColliderRecord* record, b2Fixture* fixture, bool leavingWorld) const;
    void Queue(physics_detail::PendingEvent::Kind kind, b2Contact* contact);
    void DeliverQueued();
    void Deliver(physics_detail::PendingEvent& event);
    void DeliverStays();
};

}  // namespace engine
