/*
 * Holds a scene object's components by shared pointer and finds them by type: on this object, down
 * through its children or up through its parents. AddComponent passes ownership to Attach, which
 * links the component back to this object and tells the scene. Lookups return raw pointers that
 * own nothing; they go through components in order of attachment and skip destroyed ones, which
 * may still be in the list.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

// A scene object: a name, an own active flag, a transform, components and (through the
// transform) children. Made and owned by a Scene.
class GameObject final : public Object {
public:
    Transform& GetTransform() const { return *transform_; }
    Transform* transform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    // The own flag, and whether it and every parent are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Kept when the scene changes.
    void DontDestroyOnLoad() { keepOnLoad_ = true; }
    bool IsKeptOnLoad() const;

    // The scene has been told of the component before this returns, so fields set through the
    // returned pointer are set after that; only `args` reach the constructor.
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (by a factory).
    Component* AddComponent(std::shared_ptr<Component> component) {
        // The pointer must not be null, since Attach dereferences it.
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // T may also be a base class, since dynamic_cast matches whatever the component derives from.
    // With several matches the one attached first wins; with none the result is null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // Appends to `out` without clearing it, which lets CollectInChildren gather a whole subtree
    // into one vector.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Ends the search of this whole branch: objects below an inactive one are inactive in the
        // hierarchy too.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        // An inactive object is passed over but the walk goes on, unlike in the downward search,
        // because a parent can be active while its child is not.
        for (const GameObject* o = this; o != nullptr; o = o->ParentObject())
            if (includeInactive || o->activeInHierarchy_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    GameObject* ParentObject() const;

    GameObject(Scene& scene, std::string name);  // use Scene::CreateGameObject

private:
    friend class Scene;
    friend class Component;
    void Attach(std::shared_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_->Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    // Still null after the constructor, and GetTransform dereferences it without a check.
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached so that ActiveInHierarchy needs no walk up the parents; a change of activeSelf_ must
    // therefore be followed by Scene::RefreshActivation, as in SetActive.
    bool activeInHierarchy_ = true;
    bool keepOnLoad_ = false;
    bool awakened_ = false;  // its components have had Awake
    int sceneIndex_ = -1;
};

}  // namespace engine
