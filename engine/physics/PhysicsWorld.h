#pragma once
#include <cstddef>
#include <memory>

#include "engine/scene/SceneSystem.h"

namespace engine {

class Collider;
class Rigidbody;
class Scene;

// The physics of one scene: bodies and colliders on the floor plane (world x and z; heights are
// only drawn), without gravity, simulated at the scene's fixed step.
//
// Each physics step (after the components' FixedUpdate):
//   1. colliders and bodies that were destroyed meanwhile leave the world;
//   2. transforms that code moved place their bodies: static colliders, kinematic bodies (which
//      move there over the step), and dynamic bodies (which are placed there at once); shapes
//      follow changes of size, scale and trigger flag;
//   3. the simulation advances one step;
//   4. dynamic bodies move their transforms;
//   5. the notifications of the step go out, in the order they happened: trigger and collision
//      enters and exits (also those of colliders removed since the last step), then a trigger
//      stay for every pair still overlapping, the pairs that began in this step included.
// Nothing is delivered from inside the simulation, so handlers may change the world freely;
// what they change is delivered in the same pass.
//
// Trigger pairs need a Rigidbody (dynamic or kinematic) on at least one side; solid contacts need
// a dynamic body on at least one side. Colliders of one body never touch each other.
//
// A collider that leaves the world (disabled, deactivated, destroyed) ends its pairs: the other
// side receives the exits; the collider's own object does not, as it is going away. A collider
// that switches between trigger and solid ends its pairs for both sides.
//
// The same inputs in the same order give the same results.
class PhysicsWorld final : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, added on first use. An app that adds it itself controls where it stands
    // among the scene's systems.
    static PhysicsWorld& Of(Scene& scene);

    void FixedStep(Scene& scene, float fixedDeltaTime) override;
    void ObjectDeactivated(Scene& scene, GameObject& object) override;
    void ObjectDestroyed(Scene& scene, GameObject& object) override;

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Trigger pairs overlapping now.
    size_t TriggerPairCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
