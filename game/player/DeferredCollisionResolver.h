#pragma once
#include "engine/physics/Collider.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace magicshop {

// Lets an object that appears where the player stands become solid only once the player has
// walked out of it, so that the player is never trapped inside. The object's collider starts as
// a trigger; while the player (a body whose object carries IDeferredCollisionTarget) is inside,
// it stays one, and when the player leaves it turns solid. With nobody inside it turns solid
// resolveTime seconds after the resolver was enabled. Having resolved, the resolver removes itself.
class DeferredCollisionResolver : public engine::Component {
public:
    DeferredCollisionResolver() { RequestFrameCalls(0); }

    // Turns the object's collider solid and removes the resolver.
    void Resolve();

    bool IsDetectCollision() const { return isDetectCollision; }
    bool IsResolved() const { return resolved_; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting.
    float resolveTime = 2.0f;  // seconds

protected:
    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool IsTarget(engine::Collider& other);
    engine::Routine ResolveRoutine();

    bool isDetectCollision = false;
    bool resolved_ = false;
    engine::RoutineHandle resolveRoutine_;
};

}  // namespace magicshop
