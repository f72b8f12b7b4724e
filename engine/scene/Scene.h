#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Time.h"

namespace engine {

class RoutineScheduler;
class TweenManager;
class ObjectTemplate;

// Owns the scene objects and runs the frame loop.
//
// One frame (Step):
//   1. time: real delta from the clock (cut to maximumDeltaTime), scaled by timeScale;
//   2. Start of every component enabled since the last frame;
//   3. physics steps at the fixed rate: components' FixedUpdate, then each system's FixedStep
//      (simulation and trigger/collision notifications);
//   4. components' Update;
//   5. timed routines resume;
//   6. tweens advance;
//   7. systems' Update (navigation, animators, particles);
//   8. components' LateUpdate, then systems' LateUpdate (cameras);
//   9. delayed destructions that are due, then the deferred destruction queue;
//  10. the frame count goes up. Drawing, when there is a window, follows the frame.
class Scene {
public:
    explicit Scene(std::shared_ptr<Clock> clock = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene game code works in: set by the app or a test, or the last scene made.
    static Scene* Active();
    void MakeActive();

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Copies a template under `parent`; the copy's objects and components get fresh run-time ids.
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

    // Destruction is deferred to the end of the frame; the object reads dead at once.
    void Destroy(Object* object);
    void Destroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);

    // In the order of the scene's objects, each object's components in order. The components of
    // each type asked for are remembered, and kept up to date as components join and leave the
    // scene, so that a game asking every frame (an autopilot, a report) casts each component
    // once per type, not on every call; activation only filters what is remembered.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeHit& hit : HitsOf<T>())
            if (Wanted(hit, includeInactive)) return static_cast<T*>(hit.cast);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypeHit& hit : HitsOf<T>())
            if (Wanted(hit, includeInactive)) out.push_back(static_cast<T*>(hit.cast));
        return out;
    }
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objectCount_; }
    Object* FindByInstanceId(int id) const;

    // Destroys every object not marked to survive a scene change.
    void UnloadObjects();

    // One frame, as described above.
    void Step();
    // App notifications to every awakened component. Quit also marks the scene as ended.
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    FrameTime& GetTime() { return time_; }
    const FrameTime& GetTime() const { return time_; }
    Clock& GetClock() const { return *clock_; }
    Random& GetRandom() { return random_; }
    RoutineScheduler& Routines() { return *routines_; }
    TweenManager& Tweens() { return *tweens_; }

    // Systems are owned by the scene and called in the order added.
    template <typename T, typename... A>
    T* AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        systemsByType_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(s));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // While a load is open, Awake and OnEnable wait, so that every object and reference of a
    // file exists before any component runs. Loads nest.
    void BeginLoad();
    void EndLoad();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum ListKind { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

    void Register(std::shared_ptr<GameObject> object);
    void ComponentAttached(Component& component);
    void RefreshActivation(GameObject& object, bool parentActive);
    void ActivateComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void AddToLists(Component& component);
    void RemoveFromLists(Component& component);
    void RunFrameList(ListKind kind);
    void CompactLists();
    void RunPendingStarts();
    void MarkForDestruction(Object& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void TearDown(GameObject& object);
    void FlushDestroyQueue();
    void SetActiveInternal(GameObject& object, bool active);

    std::shared_ptr<Clock> clock_;
    FrameTime time_;
    double lastClockTime_ = 0;
    Random random_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    size_t objectCount_ = 0;

    // The components of one type (and of the types derived from it), for FindObject(s)OfType:
    // in the order of the scene's objects, each object's components in order. A type's list is
    // built by one pass over the scene when it is first asked for and kept up to date from then
    // on: a component that joins is cast to each type asked for so far and slotted in by its
    // object's place, and whatever leaves the scene is taken out before its memory is freed, so
    // the pointers stay valid, and no change of the scene makes the next question cast every
    // component again.
    struct TypeHit {
        GameObject* object;
        Component* component;
        void* cast;  // the component as the type asked for
    };
    struct TypeHits {
        bool built = false;
        void* (*cast)(Component*) = nullptr;  // the component as the list's type, or nullptr
        std::vector<TypeHit> hits;
    };
    static std::size_t NextTypeSlot();
    template <typename T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = NextTypeSlot();
        return slot;
    }
    template <typename T>
    const std::vector<TypeHit>& HitsOf() const {
        const std::size_t slot = TypeSlot<T>();
        if (typeHits_.size() <= slot) typeHits_.resize(slot + 1);
        TypeHits& entry = typeHits_[slot];
        if (!entry.built) {
            entry.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            BuildHits(entry);
        }
        return entry.hits;
    }
    void BuildHits(TypeHits& entry) const;
    static bool Wanted(const TypeHit& hit, bool includeInactive) {
        return !hit.object->IsDestroyed() && !hit.component->IsDestroyed() &&
               (includeInactive || hit.object->ActiveInHierarchy());
    }
    // Keeping the built lists up to date: a component joined the scene (its object is in the
    // scene and the component is the last of its object's), a component is about to leave it,
    // and the objects whose place was just given up (scene index below 0) leave it.
    void HitsJoined(GameObject& object, Component& component);
    void HitsLeaving(const Component& component);
    void HitsLeavingObjects();
    mutable std::vector<TypeHits> typeHits_;
    std::vector<Component*> lists_[3];
    bool listsDirty_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        double dueTime;
        Ref<Object> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Component>> pendingAwakes_;
    int loadDepth_ = 0;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemsByType_;
};

}  // namespace engine
