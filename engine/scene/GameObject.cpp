/*
 * Changes a scene object's own active flag, walks its parents and attaches components, telling the
 * scene of activation changes and new components. Parent links live in the transform, so
 * transform_ must be set before SetActive or a parent walk.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene) { SetName(std::move(name)); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    Transform* parent = transform_->Parent();
    // A root counts as having an active parent, so its own flag alone decides.
    scene_->RefreshActivation(*this, parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

bool GameObject::IsKeptOnLoad() const {
    for (const GameObject* o = this; o != nullptr; o = o->ParentObject())
        if (o->keepOnLoad_) return true;
    return false;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->Parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    // Taken before the move below empties `component`.
    Component& c = *component;
    components_.push_back(std::move(component));
    scene_->ComponentAttached(c);
}

}  // namespace engine
