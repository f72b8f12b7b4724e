#pragma once
// Engine-internal: builds ObjectNodes into a scene inside one Scene load, then binds the
// references read from the components' fields.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ObjectNode.h"
#include "engine/scene/Ref.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

class Scene;
class GameObject;
class Transform;

// What references of a tree may name besides the tree's own objects: for a template snapshotted
// from a live prototype, the objects around the prototype and the assets it used (which may have
// been made in code and so cannot be found by id in the asset folder).
struct OutsideTargets {
    std::unordered_map<int, Ref<Object>> objects;
    std::unordered_map<int, std::shared_ptr<Asset>> assets;
};

class ObjectTreeBuilder final : private ReferenceResolver {
public:
    enum class Ids {
        FromFile,  // objects keep the ids of the file (scene files)
        Fresh,     // objects get new run-time ids; file ids only connect references (template copies)
    };

    ObjectTreeBuilder(Scene& scene, std::string source, Ids ids, const OutsideTargets* outside = nullptr);

    // Creates the objects under `parent` (roots when null). Awake and OnEnable run once everything
    // is built and bound. On any error everything made is destroyed again before any component
    // ran, and the result is empty; the errors are in Errors().
    std::vector<GameObject*> Build(const std::vector<ObjectNode>& roots, Transform* parent);

    const std::vector<std::string>& Errors() const { return errors_; }

private:
    struct Deferred {
        int id;
        std::unique_ptr<ReferenceField> field;
        std::string fieldPath;
        ObjectLocation at;
    };

    void Defer(int id, std::unique_ptr<ReferenceField> field, std::string path) override;
    // A placed template's own reference to one of its local ids names idBase + local id.
    int PlacedTarget(int id, const ReferenceField& field, const std::string& path) const;
    void DeferAfterRead(SerializationCallbacks& hooks) override;
    GameObject* BuildObject(const ObjectNode& node, Transform* parent, const std::string& parentPath);
    void Claim(int id, Object& object, const ObjectLocation& at, const std::string& field);
    void CollectSceneIds();
    void ResolveReferences();
    Object* FindTarget(ReferenceKind kind, int id);
    bool IsGoneOutsideTarget(ReferenceKind kind, int id) const;

    Scene& scene_;
    std::string source_;
    Ids ids_;
    const OutsideTargets* outside_;
    std::unordered_map<int, Object*> built_;  // file id -> object or component made by this build
    std::unordered_set<int> sceneIds_;        // ids already in the scene (FromFile only)
    std::vector<Deferred> deferred_;
    // Containers whose after-read hooks run once the references are bound, in reading order.
    std::vector<SerializationCallbacks*> afterRead_;
    std::vector<std::shared_ptr<Asset>> loadedAssets_;
    ObjectLocation current_;
    const ComponentNode* currentComponent_ = nullptr;  // whose fields are being read
    int sceneCollisions_ = 0;
    std::string firstSceneCollision_;
    std::vector<std::string> errors_;
};

}  // namespace engine
