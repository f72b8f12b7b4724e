#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class Scene;
class GameObject;
class Transform;
struct ObjectTemplateData;

// A stored tree of scene objects and their components (with their editor fields): loaded from a
// template file ("*.template.json", asset type "ObjectTemplate") through the AssetDatabase, or
// snapshotted from a live prototype. Copies are made with Scene::Instantiate.
//
// A copy gets fresh run-time ids. References between objects of the tree point into the copy;
// asset references point at the same assets; references a prototype had to objects outside its
// tree keep pointing at those objects. Every copy is independent of the template and of the
// other copies.
class ObjectTemplate final : public Asset {
public:
    explicit ObjectTemplate(std::shared_ptr<const ObjectTemplateData> data);
    ~ObjectTemplate() override;

    // Builds the copy under `parent` (a root when null) inside one Scene load, so that Awake and
    // OnEnable run once the copy is whole. Null (and one error line per problem) when the
    // template's fields do not fit its components; nothing is left in the scene then.
    GameObject* InstantiateInto(Scene& scene, Transform* parent) const;

    // A template of the prototype as it is now: names, active flags, tags, local poses, and
    // every component's fields. Every component type must be registered by name
    // (ComponentRegistry); otherwise null and an error naming the component.
    static std::shared_ptr<ObjectTemplate> FromPrototype(GameObject& prototype);

    // The name of the copies' root object.
    const std::string& RootName() const;
    // Engine-internal: the stored tree, for scene files that place the template.
    const ObjectTemplateData* Data() const { return data_.get(); }

private:
    std::shared_ptr<const ObjectTemplateData> data_;
};

}  // namespace engine
