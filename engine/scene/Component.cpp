/*
 * Forwards a component's requests to its game object, its scene and the scene's routine scheduler.
 * Transform, scene and routine calls go through gameObject_, which is null until
 * GameObject::Attach sets it, so a component's constructor cannot use them.
 */
#include "engine/scene/Component.h"

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Scene& Component::GetScene() const { return gameObject_->GetScene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even on this early return. An unawakened component leaves before
    // gameObject_ is read, so the flag can be set before attachment.
    if (IsDestroyed() || !awakened_ || !gameObject_->ActiveInHierarchy()) return;
    Scene& scene = GetScene();
    if (enabled)
        scene.EnableComponent(*this);
    else
        scene.DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && awakened_ && !IsDestroyed() && gameObject_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetScene().Routines().Start(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().Routines().StopAllOf(*this); }

}  // namespace engine
