#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/b2_timer.h>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::EventSide;
using physics_detail::Geometry;
using physics_detail::PendingEvent;
using physics_detail::TriggerPair;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shapes never shrink below this (a scale of 0 would make a degenerate polygon).
constexpr float kMinExtent = 0.001f;
// A kinematic body that has to move farther than this in one step is placed there at once:
// Box2D limits the travel of a body per step.
constexpr float kKinematicTeleportDistance = 0.5f * b2_maxTranslation;
// A kinematic body this close to its transform is set there instead of moved.
constexpr float kKinematicSnap = 1e-4f;

// The heading of a rotation about the world's y axis, in radians: 0 looks along +z, positive
// turns +z towards +x.
float Yaw(const Quaternion& q) {
    float fx = 2.0f * (q.x * q.z + q.w * q.y);
    float fz = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return std::atan2(fx, fz);
}

// The floor plane in Box2D: world x is Box2D x, world z is Box2D y. A positive heading turns +z
// towards +x, which is clockwise in Box2D's x-y plane, so Box2D angles are negated headings.
b2Vec2 ToB2(Vector3 p) {
    return b2Vec2(p.x, p.z);
}
float ToB2Angle(const Quaternion& q) {
    return -Yaw(q);
}

float WrapAngle(float a) {
    while (a > b2_pi) a -= 2.0f * b2_pi;
    while (a < -b2_pi) a += 2.0f * b2_pi;
    return a;
}

ColliderRecord* RecordOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

template <typename T>
std::shared_ptr<T> Keep(T* object) {
    if (!object) return nullptr;
    return std::static_pointer_cast<T>(static_cast<Object*>(object)->weak_from_this().lock());
}

// Calls `call` on every enabled component of `object` (not its transform), in component order.
// `stillWanted` is asked after each call; delivery stops once it says no.
template <typename Call, typename Wanted>
void DeliverToObject(GameObject* object, Call&& call, Wanted&& stillWanted) {
    if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return;
    const auto& components = object->Components();
    // Index loop: handlers may add components to the object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c == object->transform() || !c->IsActiveAndEnabled()) continue;
        call(*c);
        if (!stillWanted() || object->IsDestroyed() || !object->ActiveInHierarchy()) return;
    }
}

struct WakeQuery final : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        return true;
    }
};

}  // namespace

// ---- Box2D routines this program answers itself --------------------------------------------------

}  // namespace engine

// Box2D times every phase of its step for b2World::GetProfile, which nothing here reads: a few
// clock reads per island per step (every awake body alone is an island), a quarter of the cost of
// a step with twenty bodies on this machine. The library calls its timer through the dynamic
// linker, so these definitions, exported from the program, take the place of the library's and
// read no clock. The profile's figures read zero; the simulation is the same.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

// Whether two shapes overlap, asked every step for each trigger pair whose bounds touch. The
// library answers with its general distance routine (an iterative simplex search, with its
// set-up) for any two convex shapes; a trigger pair here is nearly always a circle (a customer) and
// a box (a zone), or two circles, for which the distance is a few lines of arithmetic. Those
// answer here, as the library's routine would: shapes overlap when the distance between their
// cores (a circle's centre, a polygon without its skin) is less than the sum of their radii (a
// polygon's is its skin) plus ten float epsilons. Every other pair goes to the library's routine.
namespace {

// The distance from a point to a convex polygon, both in the polygon's frame; 0 inside.
float DistanceToPolygon(const b2PolygonShape& polygon, b2Vec2 point) {
    float nearest = FLT_MAX;
    bool inside = true;
    for (int32 i = 0; i < polygon.m_count; ++i) {
        const b2Vec2 a = polygon.m_vertices[i];
        if (b2Dot(polygon.m_normals[i], point - a) <= 0) continue;
        // Outside this edge: the nearest point of the outline lies on one of the edges that face it.
        inside = false;
        const b2Vec2 edge = polygon.m_vertices[i + 1 < polygon.m_count ? i + 1 : 0] - a;
        const float along = b2Clamp(b2Dot(point - a, edge) / b2Dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, b2Distance(point, a + along * edge));
    }
    return inside ? 0.0f : nearest;
}

bool CircleOverlapsPolygon(const b2CircleShape& circle, const b2Transform& circleXf, const b2PolygonShape& polygon,
                           const b2Transform& polygonXf) {
    const b2Vec2 center = b2MulT(polygonXf, b2Mul(circleXf, circle.m_p));
    return DistanceToPolygon(polygon, center) < circle.m_radius + polygon.m_radius + 10.0f * b2_epsilon;
}

}  // namespace

bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB, const b2Transform& xfA,
                   const b2Transform& xfB) {
    const b2Shape::Type a = shapeA->GetType();
    const b2Shape::Type b = shapeB->GetType();
    if (a == b2Shape::e_circle && b == b2Shape::e_circle) {
        const auto* ca = static_cast<const b2CircleShape*>(shapeA);
        const auto* cb = static_cast<const b2CircleShape*>(shapeB);
        return b2Distance(b2Mul(xfA, ca->m_p), b2Mul(xfB, cb->m_p)) < ca->m_radius + cb->m_radius + 10.0f * b2_epsilon;
    }
    if (a == b2Shape::e_circle && b == b2Shape::e_polygon)
        return CircleOverlapsPolygon(*static_cast<const b2CircleShape*>(shapeA), xfA,
                                     *static_cast<const b2PolygonShape*>(shapeB), xfB);
    if (a == b2Shape::e_polygon && b == b2Shape::e_circle)
        return CircleOverlapsPolygon(*static_cast<const b2CircleShape*>(shapeB), xfB,
                                     *static_cast<const b2PolygonShape*>(shapeA), xfA);
    b2DistanceInput input;
    input.proxyA.Set(shapeA, indexA);
    input.proxyB.Set(shapeB, indexB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

namespace engine {

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* world = scene.GetSystem<PhysicsWorld>()) return *world;
    return *scene.AddSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(Scene&, float fixedDeltaTime) {
    impl_->Step(fixedDeltaTime);
}
void PhysicsWorld::ObjectDeactivated(Scene&, GameObject& object) {
    impl_->RemoveObject(object);
}
void PhysicsWorld::ObjectDestroyed(Scene&, GameObject& object) {
    impl_->RemoveObject(object);
}
size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::TriggerPairCount() const {
    return impl_->pairs.size() - impl_->deadPairs;
}
void PhysicsWorld::AddCollider(Collider& collider) {
    impl_->AddCollider(collider);
}
void PhysicsWorld::AddRigidbody(Rigidbody& body) {
    impl_->AddBody(body);
}

// ---- Registration ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() : world(b2Vec2(0, 0)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetAllowSleeping(true);
    // Discrete steps, as bodies on a shop floor are slow next to their size and the walls'
    // thickness; sub-stepping for fast bodies would cost a good part of every step.
    world.SetContinuousPhysics(false);
}

PhysicsWorld::Impl::~Impl() {
    // The components may outlive the world (a world removed from a live scene): they forget it.
    for (auto& r : colliders)
        if (Collider* c = r->ref.Peek()) c->record_ = nullptr;
    for (auto& b : bodies)
        if (Rigidbody* rb = b->ref.Peek()) rb->record_ = nullptr;
    // The b2World member goes next and frees every body; no callback reaches us any more.
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
    if (collider.record_) return;
    auto record = std::make_unique<ColliderRecord>();
    record->world = this;
    record->ref.Reset(&collider);
    record->collider = &collider;
    record->index = colliders.size();
    collider.record_ = record.get();
    ColliderRecord* raw = record.get();
    colliders.push_back(std::move(record));
    AttachFixture(raw);
}

void PhysicsWorld::Impl::RemoveCollider(ColliderRecord* record) {
    DetachFixture(record, true);
    if (Collider* c = record->ref.Peek()) c->record_ = nullptr;
    size_t i = record->index;
    if (i + 1 != colliders.size()) {
        std::swap(colliders[i], colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.record_) return;
    auto record = std::make_unique<BodyRecord>();
    record->world = this;
    record->ref.Reset(&rigidbody);
    record->rigidbody = &rigidbody;
    record->kinematic = rigidbody.isKinematic_;
    record->index = bodies.size();
    BodyRecord* raw = record.get();
    bodies.push_back(std::move(record));
    rigidbody.record_ = raw;
    CreateB2Body(raw);
    UpdateMass(raw);
    // Colliders already in the world on this object or below it now move with it.
    std::vector<GameObject*> subtree{rigidbody.gameObject()};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->GetTransform().Children()) subtree.push_back(child->gameObject());
        for (const auto& component : subtree[i]->Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (!c || !c->record_ || !c->IsActiveAndEnabled()) continue;
            if (FindOwner(*c) != c->record_->owner) RebuildCollider(c->record_);
        }
    }
}

void PhysicsWorld::Impl::RemoveBody(BodyRecord* record) {
    Rigidbody* rb = record->ref.Peek();
    record->removing = true;
    if (rb) {
        // Keep the motion for a later enable.
        b2Vec2 v = record->body->GetLinearVelocity();
        rb->velocity_ = Vector3(v.x, 0, v.y);
        rb->angularVelocity_ = -record->body->GetAngularVelocity();
        rb->record_ = nullptr;
    }
    // The body's object is going away (deactivated or destroyed), or only the component is.
    bool objectLeaving = !rb || rb->GetGameObject().IsDestroyed() || !rb->GetGameObject().ActiveInHierarchy();
    std::vector<ColliderRecord*> carried = record->colliders;
    for (ColliderRecord* r : carried) {
        Collider* c = r->ref.Get();
        bool colliderLeaving = objectLeaving || !c || !c->IsActiveAndEnabled();
        DetachFixture(r, colliderLeaving);
        // A collider that stays becomes static or moves with a body further up.
        if (!colliderLeaving) AttachFixture(r);
    }
    world.DestroyBody(record->body);
    record->body = nullptr;
    size_t i = record->index;
    if (i + 1 != bodies.size()) {
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
}

void PhysicsWorld::Impl::RebuildCollider(ColliderRecord* record) {
    DetachFixture(record, false);
    AttachFixture(record);
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord* record) {
    Rigidbody* rb = record->rigidbody;
    std::vector<ColliderRecord*> carried = record->colliders;
    for (ColliderRecord* r : carried) DetachFixture(r, false);
    b2Vec2 v = record->body->GetLinearVelocity();
    float w = record->body->GetAngularVelocity();
    world.DestroyBody(record->body);
    record->body = nullptr;
    rb->velocity_ = Vector3(v.x, 0, v.y);
    rb->angularVelocity_ = -w;
    record->kinematic = rb->isKinematic_;
    CreateB2Body(record);
    UpdateMass(record);
    for (ColliderRecord* r : carried) AttachFixture(r);
}

void PhysicsWorld::Impl::RemoveObject(GameObject& object) {
    // Normally the components have left in their OnDisable already; this catches any that did not.
    for (const auto& component : object.Components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            if (c->record_) RemoveCollider(c->record_);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
            if (rb->record_) RemoveBody(rb->record_);
        }
    }
}

PhysicsWorld::Impl::BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& collider) const {
    for (const GameObject* o = &collider.GetGameObject(); o != nullptr; o = o->ParentObject())
        for (const auto& component : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->record_ && !rb->IsDestroyed())
                return rb->record_;
    return nullptr;
}

// ---- Bodies and fixtures -----------------------------------------------------------------------

void PhysicsWorld::Impl::CreateB2Body(BodyRecord* record) {
    Rigidbody& rb = *record->rigidbody;
    Transform& t = rb.GetTransform();
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    b2BodyDef def;
    def.type = record->kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(p);
    def.angle = ToB2Angle(q);
    if (!record->kinematic) {
        def.linearVelocity = ToB2(rb.velocity_);
        def.angularVelocity = rb.freezeRotation_ ? 0.0f : -rb.angularVelocity_;
    }
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.gravityScale = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    record->body = world.CreateBody(&def);
    record->syncedPosition = p;
    record->syncedRotation = q;
    record->trail.Forget();
    record->bodyPosition = def.position;
    record->bodyAngle = def.angle;
}

void PhysicsWorld::Impl::UpdateMass(BodyRecord* record) {
    if (record->kinematic || record->removing || !record->body) return;
    const Rigidbody& rb = *record->rigidbody;
    b2Body* body = record->body;
    // Solid fixtures have density 1 and sensors 0: the shape gives the distribution, the
    // component the total.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    float mass = std::max(rb.mass_, 1e-6f);
    if (md.mass > 0) {
        md.I *= mass / md.mass;
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        md.I = 0.125f * mass;  // a disc of radius 0.5
    }
    body->SetMassData(&md);
}

void PhysicsWorld::Impl::AttachFixture(ColliderRecord* record) {
    Collider* c = record->ref.Get();
    if (!c || record->fixture) return;
    Transform& t = c->GetTransform();
    record->trail.Forget();
    record->parent = t.Parent();
    record->owner = FindOwner(*c);
    record->trigger = c->IsTrigger();
    record->shape = c->Shape();
    record->scale = t.LossyScale();
    BodyRecord* owner = record->owner;
    bool onOwnerBody = owner && (!record->trigger || !owner->kinematic);
    b2Body* body = nullptr;
    if (onOwnerBody) {
        body = owner->body;
    } else {
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        b2BodyDef def;
        def.type = record->trigger ? b2_dynamicBody : b2_staticBody;
        def.position = ToB2(p);
        def.angle = ToB2Angle(q);
        def.fixedRotation = true;
        def.gravityScale = 0;
        body = world.CreateBody(&def);
        record->ownBody = body;
        record->syncedPosition = p;
        record->syncedRotation = q;
    }
    record->geometry = ComputeGeometry(*record);
    const Geometry& g = record->geometry;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (record->shape.kind == ColliderShape::Kind::Box) {
        box.SetAsBox(g.halfX, g.halfY, g.center, g.angle);
        def.shape = &box;
    } else {
        circle.m_p = g.center;
        circle.m_radius = g.radius;
        def.shape = &circle;
    }
    def.isSensor = record->trigger;
    def.density = record->trigger ? 0.0f : 1.0f;
    def.friction = 0;
    def.restitution = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(record);
    record->fixture = body->CreateFixture(&def);
    if (owner) owner->colliders.push_back(record);
    if (onOwnerBody) {
        UpdateMass(owner);
        body->SetAwake(true);
    } else if (body->GetType() == b2_staticBody) {
        WakeAround(body);
    }
}

void PhysicsWorld::Impl::DetachFixture(ColliderRecord* record, bool leavingWorld) {
    if (!record->fixture) return;
    ColliderRecord* previous = leaving;
    if (leavingWorld) leaving = record;
    BodyRecord* owner = record->owner;
    // Destroying the fixture ends its contacts; EndContact buffers the exits.
    if (record->ownBody) {
        if (record->ownBody->GetType() == b2_staticBody) WakeAround(record->ownBody);
        world.DestroyBody(record->ownBody);
        record->ownBody = nullptr;
    } else {
        owner->body->DestroyFixture(record->fixture);
    }
    leaving = previous;
    record->fixture = nullptr;
    record->owner = nullptr;
    if (owner) {
        std::erase(owner->colliders, record);
        if (!record->ownBody) UpdateMass(owner);
    }
}

Geometry PhysicsWorld::Impl::ComputeGeometry(const ColliderRecord& record) const {
    const Collider& c = *record.collider;
    const ColliderShape& shape = record.shape;
    Vector3 s = record.scale;
    float ax = std::fabs(s.x), az = std::fabs(s.z);
    b2Vec2 localCenter(shape.center.x * s.x, shape.center.z * s.z);
    b2Vec2 offset(0, 0);
    float relative = 0;
    if (!record.ownBody && record.owner && record.owner->rigidbody->gameObject() != c.gameObject()) {
        // A collider on a child of its body's object: placed relative to the body's transform.
        const Transform& bt = record.owner->rigidbody->GetTransform();
        const Transform& ct = c.GetTransform();
        float bodyAngle = ToB2Angle(bt.Rotation());
        offset = b2MulT(b2Rot(bodyAngle), ToB2(ct.Position()) - ToB2(bt.Position()));
        relative = WrapAngle(ToB2Angle(ct.Rotation()) - bodyAngle);
    }
    Geometry g;
    g.center = offset + b2Mul(b2Rot(relative), localCenter);
    g.angle = relative;
    if (shape.kind == ColliderShape::Kind::Box) {
        g.halfX = std::max(std::fabs(shape.size.x) * ax * 0.5f, kMinExtent);
        g.halfY = std::max(std::fabs(shape.size.z) * az * 0.5f, kMinExtent);
    } else {
        g.radius = std::max(std::fabs(shape.radius) * std::max(ax, az), kMinExtent);
    }
    return g;
}

void PhysicsWorld::Impl::RefreshShape(ColliderRecord* record) {
    Collider* c = record->ref.Get();
    if (!c || !record->fixture) return;
    record->shape = c->Shape();
    record->scale = c->GetTransform().LossyScale();
    Geometry g = ComputeGeometry(*record);
    if (!(g == record->geometry)) ApplyGeometry(record, g);
}

void PhysicsWorld::Impl::ApplyGeometry(ColliderRecord* record, const Geometry& g) {
    record->geometry = g;
    b2Shape* shape = record->fixture->GetShape();
    if (shape->GetType() == b2Shape::e_polygon) {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(g.halfX, g.halfY, g.center, g.angle);
    } else {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p = g.center;
        circle->m_radius = g.radius;
    }
    // Placing the body where it is refreshes the fixtures' bounds; the contacts stay and are
    // evaluated with the new shape at the next step.
    b2Body* body = record->fixture->GetBody();
    if (body->GetType() == b2_staticBody) WakeAround(body);
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (body->GetType() == b2_staticBody)
        WakeAround(body);
    else
        body->SetAwake(true);
    if (record->owner && !record->ownBody) UpdateMass(record->owner);
}

void PhysicsWorld::Impl::MoveOwnBody(ColliderRecord* record, Vector3 position, Quaternion rotation) {
    b2Body* body = record->ownBody;
    bool isStatic = body->GetType() == b2_staticBody;
    float angle = rotation == record->syncedRotation ? body->GetAngle() : ToB2Angle(rotation);
    if (isStatic) WakeAround(body);  // bodies it leaves must see the contact end
    body->SetTransform(ToB2(position), angle);
    if (isStatic)
        WakeAround(body);
    else
        body->SetAwake(true);
    record->syncedPosition = position;
    record->syncedRotation = rotation;
}

// Box2D does not update contacts between two bodies that both rest (static or asleep). A static
// body that moves or changes shape wakes the bodies it touches and the ones it comes to overlap.
void PhysicsWorld::Impl::WakeAround(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    WakeQuery query;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
            world.QueryAABB(&query, box);
        }
}

// ---- The step ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    SyncBodiesFromTransforms(dt);
    SyncCollidersFromTransforms();
    CompactPairs();
    if (dt > 0) world.Step(dt, kVelocityIterations, kPositionIterations);
    WriteBackDynamicBodies();
    DeliverQueued();
    DeliverStays();
    CompactPairs();
}

void PhysicsWorld::Impl::SyncBodiesFromTransforms(float dt) {
    // Backwards, so that a removal (which moves the last record into its place) skips nothing.
    for (size_t i = bodies.size(); i-- > 0;) {
        if (i >= bodies.size()) continue;
        BodyRecord* b = bodies[i].get();
        // Destroyed during the frame: it reads dead at once but leaves the scene at the frame's end.
        if (!b->ref.IsAlive()) {
            RemoveBody(b);
            continue;
        }
        Transform& t = b->rigidbody->GetTransform();
        // A dynamic body whose transform nobody touched since the last step still agrees with it.
        if (!b->kinematic && b->trail.Matches(t)) continue;
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        bool turned = !(q == b->syncedRotation);
        bool moved = turned || p.x != b->syncedPosition.x || p.z != b->syncedPosition.z;
        b2Body* body = b->body;
        if (!b->kinematic) {
            // Code moved or turned the transform: the body goes there.
            if (moved) {
                float angle = turned ? ToB2Angle(q) : body->GetAngle();
                body->SetTransform(ToB2(p), angle);
                body->SetAwake(true);
                b->bodyPosition = body->GetPosition();
                b->bodyAngle = angle;
            }
            b->syncedPosition = p;
            b->syncedRotation = q;
            b->trail.Record(t);
            continue;
        }
        // Kinematic: travel to the transform over this step.
        float targetAngle = turned ? ToB2Angle(q) : b->bodyAngle;
        b2Vec2 target = ToB2(p);
        b2Vec2 delta = target - body->GetPosition();
        float turn = WrapAngle(targetAngle - body->GetAngle());
        float distance = delta.Length();
        if (distance == 0 && turn == 0) {
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
        } else if (distance > kKinematicTeleportDistance || dt <= 0 ||
                   (distance < kKinematicSnap && std::fabs(turn) < kKinematicSnap)) {
            body->SetTransform(target, targetAngle);
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
            body->SetAwake(true);
        } else {
            body->SetLinearVelocity(b2Vec2(delta.x / dt, delta.y / dt));
            body->SetAngularVelocity(turn / dt);
            body->SetAwake(true);
        }
        b->bodyAngle = targetAngle;
        b->syncedPosition = p;
        b->syncedRotation = q;
    }
}

void PhysicsWorld::Impl::SyncCollidersFromTransforms() {
    for (size_t i = colliders.size(); i-- > 0;) {
        if (i >= colliders.size()) continue;
        ColliderRecord* r = colliders[i].get();
        if (!r->ref.IsAlive()) {
            RemoveCollider(r);
            continue;
        }
        Collider* c = r->collider;
        if (!r->fixture) {
            if (c->IsActiveAndEnabled()) AttachFixture(r);
            continue;
        }
        if (c->IsTrigger() != r->trigger) {
            RebuildCollider(r);
            continue;
        }
        Transform& t = c->GetTransform();
        if (t.Parent() != r->parent) {
            r->parent = t.Parent();
            if (FindOwner(*c) != r->owner) {
                RebuildCollider(r);
                continue;
            }
        }
        ColliderShape shape = c->Shape();
        // Nobody touched the transform or its parents since the last step: pose and scale agree.
        if (r->trail.Matches(t) && shape == r->shape) continue;
        Vector3 scale = t.LossyScale();
        bool childOfBody = !r->ownBody && r->owner->rigidbody->gameObject() != c->gameObject();
        if (childOfBody || !(shape == r->shape) || !(scale == r->scale)) {
            r->shape = shape;
            r->scale = scale;
            Geometry g = ComputeGeometry(*r);
            if (!(g == r->geometry)) ApplyGeometry(r, g);
        }
        if (r->ownBody) {
            Vector3 p = t.Position();
            Quaternion q = t.Rotation();
            if (p.x != r->syncedPosition.x || p.z != r->syncedPosition.z || !(q == r->syncedRotation))
                MoveOwnBody(r, p, q);
        }
        r->trail.Record(t);
    }
}

void PhysicsWorld::Impl::WriteBackDynamicBodies() {
    for (auto& owned : bodies) {
        BodyRecord* b = owned.get();
        if (b->kinematic) continue;
        b2Vec2 p = b->body->GetPosition();
        float a = b->body->GetAngle();
        if (p.x == b->bodyPosition.x && p.y == b->bodyPosition.y && a == b->bodyAngle) continue;
        Transform& t = b->rigidbody->GetTransform();
        const std::uint64_t before = t.Version();
        t.SetPosition(Vector3(p.x, b->syncedPosition.y, p.y));
        if (a != b->bodyAngle) {
            // Only the heading changes; tilt and roll stay as they were.
            float turnDegrees = -(a - b->bodyAngle) * Mathf::Rad2Deg;
            t.SetRotation(Quaternion::AngleAxis(turnDegrees, Vector3::Up()) * b->syncedRotation);
        }
        b->syncedPosition = t.Position();
        b->syncedRotation = t.Rotation();
        b->bodyPosition = p;
        b->bodyAngle = a;
        // Only the pose changed, and to what the body says: the records that agreed with the
        // transform before still do (a dynamic body carries all its colliders itself).
        const std::uint64_t after = t.Version();
        b->trail.Advance(t, before, after);
        for (ColliderRecord* r : b->colliders) r->trail.Advance(t, before, after);
    }
}

// ---- Contacts ------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const ColliderRecord* ra = RecordOf(a);
    const ColliderRecord* rb = RecordOf(b);
    if (!ra || !rb) return false;
    // Two colliders of one body never meet, nor do two static colliders (no owner on either side;
    // static triggers included).
    return ra->owner != rb->owner;
}

EventSide PhysicsWorld::Impl::MakeSide(ColliderRecord* record, b2Fixture* fixture, bool leavingWorld) const {
    EventSide side;
    Collider* c = record->ref.Peek();
    if (!c) return side;
    side.collider = Keep(c);
    side.object = Keep(c->gameObject());
    side.objectLeaving = leavingWorld;
    if (BodyRecord* owner = record->owner) {
        Rigidbody* rb = owner->ref.Peek();
        side.rigidbody.Reset(rb);
        if (rb && rb->gameObject() != c->gameObject()) side.bodyObject = Keep(rb->gameObject());
        if (owner->body) {
            b2Vec2 v = owner->body->GetLinearVelocity();
            side.velocity = Vector3(v.x, 0, v.y);
        }
    } else {
        b2Vec2 v = fixture->GetBody()->GetLinearVelocity();
        side.velocity = Vector3(v.x, 0, v.y);
    }
    return side;
}

void PhysicsWorld::Impl::Queue(PendingEvent::Kind kind, b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderRecord* ra = RecordOf(fa);
    ColliderRecord* rb = RecordOf(fb);
    PendingEvent e;
    e.kind = kind;
    e.a = MakeSide(ra, fa, ra == leaving);
    e.b = MakeSide(rb, fb, rb == leaving);
    if (!e.a.collider || !e.b.collider) return;
    events.push_back(std::move(e));
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (trigger) {
        pairIndex[contact] = pairs.size();
        pairs.push_back(
            TriggerPair{RecordOf(contact->GetFixtureA()), RecordOf(contact->GetFixtureB()), true});
        Queue(PendingEvent::Kind::TriggerEnter, contact);
    } else {
        Queue(PendingEvent::Kind::CollisionEnter, contact);
    }
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    auto it = pairIndex.find(contact);
    if (it != pairIndex.end()) {
        TriggerPair& pair = pairs[it->second];
        pair.alive = false;
        pair.a = pair.b = nullptr;
        ++deadPairs;
        pairIndex.erase(it);
        Queue(PendingEvent::Kind::TriggerExit, contact);
    } else if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
        Queue(PendingEvent::Kind::CollisionExit, contact);
    }
}

void PhysicsWorld::Impl::CompactPairs() {
    if (deadPairs == 0 || delivering) return;
    // Move the survivors forward and point the contact index at their new places.
    size_t w = 0;
    std::vector<size_t> newIndex(pairs.size(), SIZE_MAX);
    for (size_t r = 0; r < pairs.size(); ++r) {
        if (!pairs[r].alive) continue;
        newIndex[r] = w;
        pairs[w++] = pairs[r];
    }
    pairs.resize(w);
    for (auto& entry : pairIndex) entry.second = newIndex[entry.second];
    deadPairs = 0;
}

// ---- Delivery ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::DeliverQueued() {
    if (delivering) return;
    delivering = true;
    while (nextEvent < events.size()) {
        PendingEvent e = std::move(events[nextEvent++]);
        Deliver(e);
    }
    events.clear();
    nextEvent = 0;
    delivering = false;
}

void PhysicsWorld::Impl::Deliver(PendingEvent& e) {
    auto always = [] { return true; };
    auto toSide = [&](EventSide& self, EventSide& other) {
        Collider& otherCollider = *other.collider;
        auto notify = [&](Component& c) {
            switch (e.kind) {
                case PendingEvent::Kind::TriggerEnter:
                    ComponentCalls::TriggerEnter(c, otherCollider);
                    break;
                case PendingEvent::Kind::TriggerExit:
                    ComponentCalls::TriggerExit(c, otherCollider);
                    break;
                case PendingEvent::Kind::CollisionEnter: {
                    Collision collision(otherCollider, other.rigidbody.Get(), other.velocity - self.velocity);
                    ComponentCalls::CollisionEnter(c, collision);
                    break;
                }
                case PendingEvent::Kind::CollisionExit: {
                    Collision collision(otherCollider, other.rigidbody.Get(), other.velocity - self.velocity);
                    ComponentCalls::CollisionExit(c, collision);
                    break;
                }
            }
        };
        if (!self.objectLeaving) DeliverToObject(self.object.get(), notify, always);
        DeliverToObject(self.bodyObject.get(), notify, always);
    };
    toSide(e.a, e.b);
    toSide(e.b, e.a);
}

void PhysicsWorld::Impl::DeliverStays() {
    // Pairs are only appended inside the simulation, so the list does not grow here; pairs that
    // end meanwhile are marked dead and skipped.
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto stillOverlapping = [this, i] { return pairs[i].alive; };
        for (int side = 0; side < 2 && pairs[i].alive; ++side) {
            ColliderRecord* self = side == 0 ? pairs[i].a : pairs[i].b;
            ColliderRecord* other = side == 0 ? pairs[i].b : pairs[i].a;
            Collider* selfCollider = self->ref.Get();
            Collider* otherCollider = other->ref.Get();
            if (!selfCollider || !otherCollider) continue;
            auto notify = [otherCollider](Component& c) { ComponentCalls::TriggerStay(c, *otherCollider); };
            DeliverToObject(selfCollider->gameObject(), notify, stillOverlapping);
            if (pairs[i].alive && self->owner) {
                Rigidbody* rb = self->owner->ref.Get();
                if (rb && rb->gameObject() != selfCollider->gameObject())
                    DeliverToObject(rb->gameObject(), notify, stillOverlapping);
            }
            // What the handlers changed goes out before the next stay.
            DeliverQueued();
        }
    }
}

}  // namespace engine
