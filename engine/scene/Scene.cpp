/*
 * Keeps a scene's objects and carries their components from Awake through the per-frame calls to
 * OnDestroy. An object's `sceneIndex_` is its slot in `objects_`, negative when it is not in the
 * scene, and `listIndex_` plays the same part for a component in the frame lists. Removal leaves
 * null holes that are compacted later, so the other indices hold while a loop is running.
 * Callbacks can change the scene under the code that calls them, so pending work is moved out of
 * its queue first and state is tested again before a call.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tweens/TweenManager.h"

namespace engine {
namespace {
// Not owned. The constructor, MakeActive and Step point it at a scene, and that scene's destructor
// clears it.
Scene* g_activeScene = nullptr;

// Every object of a subtree, parents before their children.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // `out` is also the work queue, so it must come in empty. The walk goes level by level: a root
    // with children A and B, and A1 under A, gives root, A, B, A1. Indexing is needed because
    // push_back may reallocate.
    out.push_back(&root);
    for (size_t i = 0; i < out.size(); ++i)
        for (Transform* child : out[i]->GetTransform().Children()) out.push_back(child->gameObject());
}
}  // namespace

Scene::Scene(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<WallClock>()),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      tweens_(std::make_unique<TweenManager>()) {
    // The first Step measures from here, not from the clock's zero: a clock at 500.0 now and
    // 500.02 at the first Step gives a delta of 0.02.
    lastClockTime_ = clock_->Now();
    time_.realtimeSinceStartup = lastClockTime_;
    g_activeScene = this;
}

Scene::~Scene() {
    // Tweens' kill actions may touch the objects they move: kill them while those still live.
    // Then tear everything down while the systems and routines still exist. The type lists are
    // dropped rather than kept up to date through the teardown (a question rebuilds them).
    tweens_->KillAll(false);
    typeHits_.clear();
    for (GameObject* root : RootObjects()) DestroyImmediate(root);
    routines_->StopAll();
    // A newer scene may have become active since; destroying an older one must not clear it.
    if (g_activeScene == this) g_activeScene = nullptr;
}

Scene* Scene::Active() { return g_activeScene; }
void Scene::MakeActive() { g_activeScene = this; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    auto transform = std::make_shared<Transform>();
    // The transform does not pass through ComponentAttached, so its state is set by hand: marked
    // awakened and started, it gets no Awake or Start call.
    transform->gameObject_ = raw;
    transform->awakened_ = true;
    transform->started_ = true;
    raw->transform_ = transform.get();
    raw->components_.push_back(std::move(transform));
    raw->awakened_ = true;
    // Comes after the transform is in `components_`, because Register offers the components
    // present at that moment to the type lists.
    Register(std::move(object));
    if (parent) {
        raw->transform_->SetParent(parent, false);
    }
    return raw;
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    return objectTemplate.InstantiateInto(*this, parent);
}

// The counter is shared by all scenes. If types A and B hold slots 0 and 1 and a scene is asked
// only for B, its `typeHits_` grows to two entries and entry 0 stays unbuilt, which is why the
// list upkeep tests `built`.
std::size_t Scene::NextTypeSlot() {
    static std::size_t next = 0;
    return next++;
}

void Scene::Register(std::shared_ptr<GameObject> object) {
    GameObject& raw = *object;
    // Set before the HitsJoined calls below, which ignore an object whose index is still negative.
    object->sceneIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(object));
    ++objectCount_;
    for (const auto& c : raw.components_) HitsJoined(raw, *c);
}

// Walking `objects_` in slot order leaves the hits sorted by `sceneIndex_`, which the binary
// search in HitsJoined depends on. Inactive objects and those marked destroyed are included;
// Wanted filters them at each question.
void Scene::BuildHits(TypeHits& entry) const {
    entry.hits.clear();
    for (const auto& o : objects_)
        if (o)
            for (const auto& c : o->Components())
                if (void* t = entry.cast(c.get())) entry.hits.push_back({o.get(), c.get(), t});
    entry.built = true;
}

void Scene::HitsJoined(GameObject& object, Component& component) {
    if (object.sceneIndex_ < 0) return;  // not in the scene (yet): Register brings it in
    for (TypeHits& entry : typeHits_) {
        if (!entry.built) continue;
        void* t = entry.cast(&component);
        if (t == nullptr) continue;
        // After every component of the objects up to this one: the new one is its object's last.
        auto at = std::upper_bound(entry.hits.begin(), entry.hits.end(), object.sceneIndex_,
                                   [](int index, const TypeHit& hit) { return index < hit.object->sceneIndex_; });
        // With hits on objects 0, 2, 2 and 5, a new component of object 2 goes in at position 3,
        // just before the hit of object 5.
        entry.hits.insert(at, {&object, &component, t});
    }
}

void Scene::HitsLeaving(const Component& component) {
    for (TypeHits& entry : typeHits_)
        if (entry.built)
            std::erase_if(entry.hits, [&](const TypeHit& hit) { return hit.component == &component; });
}

// One pass per list serves a whole subtree. It reads `sceneIndex_` through each hit, so the caller
// must have set the indices to -1 and must still hold the objects.
void Scene::HitsLeavingObjects() {
    for (TypeHits& entry : typeHits_)
        if (entry.built)
            std::erase_if(entry.hits, [](const TypeHit& hit) { return hit.object->sceneIndex_ < 0; });
}

// When names repeat, the object in the earliest slot wins.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == name) return o.get();
    return nullptr;
}

// Objects already marked destroyed but not yet torn down are included. The result is a separate
// vector, so a caller can destroy roots while looping over it even though that changes `objects_`.
std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o && o->GetTransform().Parent() == nullptr) roots.push_back(o.get());
    return roots;
}

Object* Scene::FindByInstanceId(int id) const {
    for (const auto& o : objects_) {
        if (!o || o->IsDestroyed()) continue;
        if (o->InstanceId() == id) return o.get();
        for (const auto& c : o->Components())
            if (c->InstanceId() == id && !c->IsDestroyed()) return c.get();
    }
    return nullptr;
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Scene::BeginLoad() { ++loadDepth_; }

void Scene::EndLoad() {
    // Only the outermost call goes on: at depth 2 the first EndLoad returns with 1 left and the
    // second runs the callbacks. A call without an open load does nothing.
    if (loadDepth_ == 0 || --loadDepth_ > 0) return;
    // Awake and OnEnable in creation order, now that every object of the load exists.
    while (!pendingAwakes_.empty()) {
        // Moved out because a callback may open a load of its own and append here. An object that
        // has become inactive by its turn is skipped, and its components get Awake when
        // RefreshActivation turns it on.
        auto pending = std::move(pendingAwakes_);
        pendingAwakes_.clear();
        for (const Ref<Component>& ref : pending)
            if (Component* c = ref.Get(); c && c->gameObject_->ActiveInHierarchy()) ActivateComponent(*c);
    }
}

void Scene::ComponentAttached(Component& component) {
    // Done before the activity test, so that components of inactive objects are in the type lists
    // too.
    HitsJoined(*component.gameObject_, component);
    if (!component.gameObject_->ActiveInHierarchy()) return;  // Awake waits for the first activation
    if (loadDepth_ > 0) {
        pendingAwakes_.emplace_back(&component);
        return;
    }
    ActivateComponent(component);
}

void Scene::ActivateComponent(Component& c) {
    if (c.IsDestroyed()) return;
    // Awake may destroy its own component; the Ref shows that without touching `c`.
    Ref<Component> alive(&c);
    if (!c.awakened_) {
        c.awakened_ = true;
        c.Awake();
        if (!alive) return;
    }
    // Checked after Awake, which may have disabled the component, deactivated its object or
    // already led to its being enabled.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject_->ActiveInHierarchy()) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.IsDestroyed()) return;
    // Set before OnEnable runs, so that a nested call returns at once instead of listing the
    // component and calling OnEnable again.
    c.enabledCalled_ = true;
    AddToLists(c);
    // `startQueued_` prevents a second queue entry when a component is disabled and enabled again
    // before its first Start.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    // Pairs the callbacks: a component without an OnEnable in effect gets no OnDisable, so the
    // teardown paths can call this freely.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    RemoveFromLists(c);
    c.OnDisable();
}

void Scene::AddToLists(Component& c) {
    // The order must match ListKind (update, late, fixed), since `k` picks both the bit and the
    // list.
    static constexpr unsigned kBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
    for (int k = 0; k < 3; ++k) {
        if ((c.frameCalls_ & kBits[k]) == 0 || c.listIndex_[k] >= 0) continue;
        c.listIndex_[k] = static_cast<int>(lists_[k].size());
        lists_[k].push_back(&c);
    }
}

void Scene::RemoveFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.listIndex_[k] < 0) continue;
        // A hole instead of an erase: RunFrameList may be walking this list, and shifting entries
        // would make it skip components and spoil the stored indices.
        lists_[k][static_cast<size_t>(c.listIndex_[k])] = nullptr;
        c.listIndex_[k] = -1;
        listsDirty_[k] = true;
    }
}

void Scene::CompactLists() {
    for (int k = 0; k < 3; ++k) {
        if (!listsDirty_[k]) continue;
        auto& list = lists_[k];
        // Closes the holes in order: A, null, B becomes A, B, and B's index drops from 2 to 1.
        // RunFrameList calls this after its loop, when entries can move without upsetting it.
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->listIndex_[k] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
        listsDirty_[k] = false;
    }
}

void Scene::RunFrameList(ListKind kind) {
    auto& list = lists_[kind];
    // Index loop: components enabled meanwhile are appended and run once they have started.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Destroy only marks a component, which stays listed until its teardown, so dead ones have
        // to be passed over here.
        if (!c || c->IsDestroyed() || !c->started_) continue;
        switch (kind) {
            case kUpdateList: c->Update(); break;
            case kLateList: c->LateUpdate(); break;
            case kFixedList: c->FixedUpdate(); break;
        }
    }
    CompactLists();
}

void Scene::RunPendingStarts() {
    // Components enabled by a Start also start before this frame's updates.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        auto pending = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (const Ref<Component>& ref : pending) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the test below, so that a component disabled ahead of its Start can
            // be queued again by EnableComponent.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RefreshActivation(GameObject& object, bool parentActive) {
    bool active = parentActive && object.activeSelf_;
    // An object switched on under an inactive parent stays inactive in the hierarchy, so nothing
    // changes below it.
    if (active == object.activeInHierarchy_) return;
    // First the flags of the whole subtree, so that a component's Awake, OnEnable or OnDisable
    // already sees its children in their new state (as GetComponentInChildren does).
    std::vector<Ref<GameObject>> changed;
    std::vector<GameObject*> pending{&object};
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        // A parent is popped before its children are pushed, so its flag already holds the new
        // state.
        bool parentOn = o == &object ? parentActive : o->ParentObject()->activeInHierarchy_;
        bool on = parentOn && o->activeSelf_;
        // A child whose state stays the same ends the walk there: below one with `activeSelf_`
        // off, the descendants are inactive before and after.
        if (on == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = on;
        changed.emplace_back(o);
        const auto& children = o->transform_->Children();
        // Pushed in reverse because the stack pops the last one first: children A and B, with A1
        // under A, are visited as A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->IsDestroyed()) pending.push_back((*it)->gameObject());
    }
    // Then the components, parents before children, each object's in order. Callbacks may add
    // components, re-parent or (de)activate objects: each object is checked again before its turn.
    for (const Ref<GameObject>& ref : changed) {
        GameObject* o = ref.Get();
        if (o == nullptr || o->activeInHierarchy_ != active) continue;
        // The copy shares ownership, so callbacks can add or remove components without upsetting
        // the loop or freeing one in use.
        auto components = o->components_;
        for (auto& c : components) {
            if (c->IsDestroyed() || c.get() == o->transform_) continue;
            if (active) {
                if (loadDepth_ > 0)
                    pendingAwakes_.emplace_back(c.get());
                else
                    ActivateComponent(*c);
                if (!ref || !o->activeInHierarchy_) break;
            } else {
                DisableComponent(*c);
                // DisableComponent leaves routines running, so stopping them is a separate step
                // when the object goes inactive.
                routines_->StopAllOf(*c);
            }
        }
        if (!active && ref)
            for (auto& sys : systems_) sys->ObjectDeactivated(*this, *o);
    }
}

// ---- Destruction -----------------------------------------------------------------------------

void Scene::MarkForDestruction(Object& object) {
    // Only sets flags, with no callbacks. Marking the whole subtree at once makes children and
    // components read dead together with their object, ahead of the teardown.
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        std::vector<GameObject*> subtree;
        CollectSubtree(*go, subtree);
        for (GameObject* o : subtree) {
            o->MarkDestroyed();
            for (auto& c : o->components_) c->MarkDestroyed();
        }
    } else {
        object.MarkDestroyed();
    }
}

void Scene::Destroy(Object* object) {
    // An object already marked is in the queue or being torn down, so a repeated call adds no
    // second entry.
    if (!object || object->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    Ref<Object> ref(object);
    MarkForDestruction(*object);
    destroyQueue_.push_back(ref);
}

void Scene::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // Due in game time, so `timeScale` stretches the wait: at time 10 a delay of 2.5 falls due at
    // 12.5. Until then the object is not marked and goes on living normally.
    delayedDestroys_.push_back({time_.time + delaySeconds, Ref<Object>(object)});
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Tests the slot, not the destroyed mark, so an object that Destroy has already queued can
        // still be torn down right away.
        if (go->sceneIndex_ < 0) return;  // already torn down
        MarkForDestruction(*go);
        DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (!c->gameObject_ || c->gameObject_->sceneIndex_ < 0) return;
        c->MarkDestroyed();
        DestroyComponentNow(*c);
    }
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& owner = *c.gameObject_;
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it == owner.components_.end()) return;
    std::shared_ptr<Component> keep = *it;  // alive until its OnDestroy has returned
    DisableComponent(c);
    routines_->StopAllOf(c);
    // A component that never had its Awake gets no OnDestroy either.
    if (c.awakened_) c.OnDestroy();
    HitsLeaving(c);
    owner.components_.erase(std::find(owner.components_.begin(), owner.components_.end(), keep));
}

void Scene::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Keep every object of the subtree in memory until all their OnDestroy calls have returned.
    std::vector<std::shared_ptr<GameObject>> keep;
    keep.reserve(subtree.size());
    for (GameObject* o : subtree) {
        if (o->sceneIndex_ < 0) continue;
        keep.push_back(objects_[static_cast<size_t>(o->sceneIndex_)]);
    }
    // The whole subtree is disabled before the first OnDestroy, so no OnDestroy here meets a
    // relative's component that this loop has yet to disable.
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c.get() == o->transform_) continue;
            DisableComponent(*c);
            routines_->StopAllOf(*c);
        }
    }
    for (GameObject* o : subtree) {
        auto components = o->components_;
        for (auto& c : components)
            if (c.get() != o->transform_ && c->awakened_) c->OnDestroy();
        for (auto& s : systems_) s->ObjectDestroyed(*this, *o);
    }
    // Waits until the callbacks are done, so that OnDestroy and the systems still see the root
    // under its parent.
    root.transform_->DetachFromParent();
    for (GameObject* o : subtree) {
        if (o->sceneIndex_ < 0) continue;
        objects_[static_cast<size_t>(o->sceneIndex_)].reset();
        o->sceneIndex_ = -1;
        --objectCount_;
    }
    HitsLeavingObjects();  // `keep` still holds them
    // Compact the object list once it is mostly holes.
    if (objects_.size() > 64 && objectCount_ * 2 < objects_.size()) {
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            objects_[w] = std::move(objects_[r]);
            objects_[w]->sceneIndex_ = static_cast<int>(w);
            ++w;
        }
        objects_.resize(w);
    }
    // Children are freed before their parents; their transforms no longer point anywhere.
    for (auto it = keep.rbegin(); it != keep.rend(); ++it) {
        (*it)->transform_->children_.clear();
        (*it)->transform_->parent_ = nullptr;
        it->reset();
    }
}

void Scene::FlushDestroyQueue() {
    // A Destroy called from OnDisable or OnDestroy lands in the fresh queue and is handled in the
    // next round, up to the limit; the rest stays queued for a later flush.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Object>& ref : queue) {
            // Peek, because Destroy marked the target when queueing it and Get treats a marked
            // target as gone.
            Object* o = ref.Peek();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (go->sceneIndex_ >= 0) DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->gameObject_ && c->gameObject_->sceneIndex_ >= 0) DestroyComponentNow(*c);
            }
        }
    }
}

void Scene::UnloadObjects() {
    // The mark is asked of roots only, so a subtree stays or goes as one with its root.
    for (GameObject* root : RootObjects())
        if (!root->IsKeptOnLoad()) DestroyImmediate(root);
}

// ---- The frame -------------------------------------------------------------------------------

void Scene::Step() {
    // Callbacks reach their scene and time through the active scene, so each stepped scene must
    // take that place first.
    MakeActive();
    time_.inFrame = true;
    double now = clock_->Now();
    // A clock that steps backwards counts as no time passed.
    double real = std::max(0.0, now - lastClockTime_);
    lastClockTime_ = now;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.realtimeSinceStartup = now;
    // The cut comes before the scaling: 2 s real, a maximum of 0.1 and a scale of 0.5 give 0.05,
    // while `unscaledDeltaTime` stays at 2.
    float dt = static_cast<float>(std::min<double>(real, time_.maximumDeltaTime)) * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;

    RunPendingStarts();

    // The remainder carries over: a `dt` of 0.05 with steps of 0.02 runs two steps and leaves 0.01
    // for the next frame.
    time_.fixedTimeAccumulator += dt;
    // A small tolerance keeps steps from slipping a frame through float rounding.
    while (time_.fixedDeltaTime > 0 && time_.fixedTimeAccumulator >= time_.fixedDeltaTime - 1e-6f) {
        time_.fixedTimeAccumulator -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunFrameList(kFixedList);
        for (auto& s : systems_) s->FixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    // The tolerance can let a step run slightly early: 0.0199995 passes for 0.02 and leaves
    // -0.0000005, which is dropped here.
    if (time_.fixedTimeAccumulator < 0) time_.fixedTimeAccumulator = 0;

    RunFrameList(kUpdateList);
    routines_->Tick();
    tweens_->Update(dt, time_.unscaledDeltaTime);
    for (auto& s : systems_) s->Update(*this, dt);
    RunFrameList(kLateList);
    for (auto& s : systems_) s->LateUpdate(*this, dt);

    if (!delayedDestroys_.empty()) {
        std::vector<Ref<Object>> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (d.dueTime > time_.time + 1e-9) return false;
            due.push_back(d.object);
            return true;
        });
        // Get yields null for a target destroyed in the meantime, and Destroy ignores null. The
        // flush below then tears the others down within this same frame.
        for (auto& ref : due) Destroy(ref.Get());
    }
    FlushDestroyQueue();
    ++time_.frameCount;
    time_.inFrame = false;
}

void Scene::ApplicationPause(bool paused) {
    // Collected first, because a callback may add or destroy objects while `objects_` is being
    // walked. Disabled components are told too, as long as they have had their Awake.
    std::vector<Ref<Component>> targets;
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && o->ActiveInHierarchy())
            for (const auto& c : o->components_)
                if (c->awakened_ && !c->IsDestroyed()) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
}

// Picks its targets as ApplicationPause does and only notifies them; no object is destroyed here.
void Scene::ApplicationQuit() {
    std::vector<Ref<Component>> targets;
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && o->ActiveInHierarchy())
            for (const auto& c : o->components_)
                if (c->awakened_ && !c->IsDestroyed()) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
}

}  // namespace engine
