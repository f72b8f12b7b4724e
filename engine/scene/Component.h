#pragma once
#include <string_view>

#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class FieldVisitor;
class Collider;
class Collision;

// Something attached to a scene object. The engine calls, in this order over a component's life:
//   Awake        once, when created on an active object (else at the object's first activation);
//   OnEnable     whenever it becomes enabled on an active object;
//   Start        once, before its first frame update;
//   FixedUpdate  every physics step, then the trigger and collision notifications;
//   Update       every frame;  LateUpdate after every Update of the frame;
//   OnDisable    when disabled or when its object becomes inactive;
//   OnDestroy    when destroyed (only if it was awakened).
// App notifications (pause, resume, quit) reach every awakened component of the scene.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *gameObject_; }
    GameObject* gameObject() const { return gameObject_; }
    Transform& GetTransform() const;
    Transform* transform() const { return &GetTransform(); }
    Scene& GetScene() const;

    // Own flag of a behaviour; a disabled component gets no frame calls.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awakened, and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Editor fields: read from scene and template files, copied into template copies, written
    // by inspectors. Components with settings override this.
    virtual void Fields(FieldVisitor& visitor) {}

    // Timed routines hosted by this component (see engine/routines).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();


protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}

    // Frame calls are skipped for components that do not ask for them; the whole-shop frame
    // then touches only components that do work every frame.
    enum FrameCall : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    void RequestFrameCalls(unsigned calls) { frameCalls_ = calls; }

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentCalls;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;  // waiting in the scene's list of components to start
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    unsigned frameCalls_ = kUpdate | kLateUpdate | kFixedUpdate;
    int listIndex_[3] = {-1, -1, -1};  // slots in the scene's frame-call lists
};

}  // namespace engine

namespace engine {
// The engine's systems (physics, app events) call components' notifications through this.
class ComponentCalls {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void CollisionEnter(Component& c, Collision& collision) { c.OnCollisionEnter(collision); }
    static void CollisionExit(Component& c, Collision& collision) { c.OnCollisionExit(collision); }
    static void ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    static void ApplicationQuit(Component& c) { c.OnApplicationQuit(); }
};
}  // namespace engine
