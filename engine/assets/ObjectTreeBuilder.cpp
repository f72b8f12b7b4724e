/*
 * Builds parsed or snapshotted object nodes into a scene as live objects, all or nothing. Build
 * first creates the objects and reads their component fields; references met on the way are only
 * queued, since their targets may not exist yet. Once the whole tree stands, the queue is bound
 * through the map of claimed ids, the outside targets or the asset database. Errors are collected
 * rather than stopping the work, and if there is one at the end, the new roots are destroyed
 * before the scene's load ends.
 */
#include "engine/assets/ObjectTreeBuilder.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

ObjectTreeBuilder::ObjectTreeBuilder(Scene& scene, std::string source, Ids ids, const OutsideTargets* outside)
    : scene_(scene), source_(std::move(source)), ids_(ids), outside_(outside) {}

// Ids, collisions and errors are not reset here, so those of one call carry over into the next on
// the same builder.
std::vector<GameObject*> ObjectTreeBuilder::Build(const std::vector<ObjectNode>& roots, Transform* parent) {
    // Checked before BeginLoad, so a bad parent leaves the scene untouched.
    if (parent != nullptr && (parent->IsDestroyed() || &parent->GetScene() != &scene_)) {
        errors_.push_back(source_ + ": the parent \"" + parent->GetGameObject().Name() +
                          "\" is destroyed or belongs to another scene");
        return {};
    }
    // Must run before the first object is created, or the file's own objects would count as
    // collisions.
    if (ids_ == Ids::FromFile) CollectSceneIds();
    std::vector<GameObject*> made;
    made.reserve(roots.size());
    scene_.BeginLoad();
    for (const ObjectNode& root : roots) made.push_back(BuildObject(root, parent, std::string()));
    // Bound even after other errors, so that every problem of the file is reported at once.
    ResolveReferences();
    deferred_.clear();  // the fields point into components that may be destroyed next
    // Runs after binding, so the hooks see resolved references; they run even when errors will
    // discard the tree.
    for (SerializationCallbacks* hooks : afterRead_) hooks->OnAfterDeserialize();
    afterRead_.clear();
    if (sceneCollisions_ > 1)
        firstSceneCollision_ += " (and " + std::to_string(sceneCollisions_ - 1) + " more ids of the file)";
    if (sceneCollisions_ > 0) errors_.push_back(firstSceneCollision_);
    // Also covers the errors the hooks above cannot see; every BeginLoad still reaches the EndLoad
    // below.
    if (!errors_.empty()) {
        // Still inside the load: no component of these objects has run yet.
        for (auto it = made.rbegin(); it != made.rend(); ++it) scene_.DestroyImmediate(*it);
        made.clear();
    }
    scene_.EndLoad();
    return made;
}

// Creates the object under its parent, then its components, then its children, whose error paths
// grow from this one: "Shop" and "Shelf" give "Shop/Shelf".
GameObject* ObjectTreeBuilder::BuildObject(const ObjectNode& node, Transform* parent,
                                           const std::string& parentPath) {
    GameObject* object = scene_.CreateGameObject(node.name, parent);
    ObjectLocation at{source_, parentPath.empty() ? node.name : parentPath + "/" + node.name, node.id};
    Claim(node.id, *object, at, "id");
    Claim(node.transformId, object->GetTransform(), at, "transform.id");
    object->SetTag(node.tag);
    object->SetLayer(node.layer);
    Transform& transform = object->GetTransform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    // Before the components: those of an inactive object wait for its first activation.
    if (!node.active) object->SetActive(false);

    for (size_t i = 0; i < node.components.size(); ++i) {
        const ComponentNode& part = node.components[i];
        std::shared_ptr<Component> component = ComponentRegistry::Instance().Create(part.type);
        // A skipped component does not claim its id, so references to it can be reported as
        // unresolved as well.
        if (component == nullptr) {
            errors_.push_back(at.Error("unknown component type \"" + part.type + "\""));
            continue;
        }
        Claim(part.id, *component, at, "components[" + std::to_string(i) + "].id");
        object->AddComponent(component);
        if (!part.enabled) component->SetEnabled(false);
        // Defer reads both members while Fields runs: the location is copied into each queued
        // reference, and the component tells whether ids need shifting.
        current_ = at;
        currentComponent_ = &part;
        JsonFieldReader reader(part.fields, this, part.type);
        component->Fields(reader);
        currentComponent_ = nullptr;
        for (const std::string& error : reader.Errors()) errors_.push_back(at.ReaderError(error));
    }
    for (const ObjectNode& child : node.children) BuildObject(child, &transform, at.path);
    return object;
}

// Records which object an id of the tree stands for, so that references can find it; with FromFile
// the object also takes that id as its own.
void ObjectTreeBuilder::Claim(int id, Object& object, const ObjectLocation& at, const std::string& field) {
    if (id == 0) return;
    if (!built_.emplace(id, &object).second) {
        // Files are checked when read; this guards trees put together another way.
        errors_.push_back(at.FieldError(field, "id " + std::to_string(id) + " is used twice"));
        return;
    }
    if (ids_ != Ids::FromFile) return;
    // The id is already in built_ at this point, so references to it still bind and add no further
    // errors.
    if (sceneIds_.count(id) != 0) {
        // Usually the same file loaded twice: one line for all of its ids.
        if (sceneCollisions_++ == 0)
            firstSceneCollision_ =
                at.FieldError(field, "id " + std::to_string(id) + " is already used in the scene");
        return;
    }
    object.AssignFileId(id);
}

// Walks the scene with an explicit stack instead of recursion. A destroyed object is skipped
// together with everything below it.
void ObjectTreeBuilder::CollectSceneIds() {
    if (scene_.ObjectCount() == 0) return;
    std::vector<GameObject*> pending = scene_.RootObjects();
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        if (object->IsDestroyed()) continue;
        sceneIds_.insert(object->InstanceId());
        for (const auto& component : object->Components())
            if (!component->IsDestroyed()) sceneIds_.insert(component->InstanceId());
        for (Transform* child : object->GetTransform().Children()) pending.push_back(child->gameObject());
    }
}

void ObjectTreeBuilder::Defer(int id, std::unique_ptr<ReferenceField> field, std::string path) {
    // The shift is worked out now because currentComponent_ is set only while the fields are read;
    // at binding time the placement is no longer known.
    int target = PlacedTarget(id, *field, path);
    deferred_.push_back({target, std::move(field), std::move(path), current_});
}

// Turns a template's local id into its id in the scene file. With idBase 5000, local id 12 becomes
// 5012. Asset ids, 0, ids the template does not own and ids in overridden fields stay as they are.
int ObjectTreeBuilder::PlacedTarget(int id, const ReferenceField& field, const std::string& path) const {
    if (currentComponent_ == nullptr || currentComponent_->placement == nullptr || id == 0 ||
        field.Kind() == ReferenceKind::Asset)
        return id;
    const PlacedIds& placed = *currentComponent_->placement;
    if (placed.localIds.count(id) == 0) return id;
    // "Type.field[2].member": the override replaced the whole top-level field "field".
    size_t start = currentComponent_->type.size() + 1;
    // For type "ShelfZone" and path "ShelfZone.slots[2].item", start is 10 and the search stops at
    // "[", which leaves "slots". Without a further "." or "[", the rest of the path is the field.
    size_t end = path.find_first_of(".[", start);
    std::string topField = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (currentComponent_->overriddenFields.count(topField) != 0) return id;
    return id + placed.idBase;
}

void ObjectTreeBuilder::DeferAfterRead(SerializationCallbacks& hooks) { afterRead_.push_back(&hooks); }

void ObjectTreeBuilder::ResolveReferences() {
    for (Deferred& d : deferred_) {
        // Id 0 means no reference, so the field is cleared without an error.
        if (d.id == 0) {
            d.field->Bind(nullptr);
            continue;
        }
        // Has to come before FindTarget, where a null result counts as an error and would discard
        // the whole copy.
        if (IsGoneOutsideTarget(d.field->Kind(), d.id)) {
            // The prototype referred to an object around it that has been destroyed since: the
            // copy refers to nothing, as a reference to a missing object reads.
            d.field->Bind(nullptr);
            continue;
        }
        Object* target = FindTarget(d.field->Kind(), d.id);
        if (target == nullptr) {
            std::string what = d.field->Kind() == ReferenceKind::Asset ? "asset id " : "id ";
            errors_.push_back(d.at.FieldError(
                d.fieldPath, "reference to " + what + std::to_string(d.id) + " does not resolve"));
        } else if (!d.field->Bind(target)) {
            errors_.push_back(d.at.FieldError(
                d.fieldPath, "reference to id " + std::to_string(d.id) + " has the wrong type: expected " +
                                 d.field->ExpectedType() + ", found " + target->TypeName()));
        }
    }
}

bool ObjectTreeBuilder::IsGoneOutsideTarget(ReferenceKind kind, int id) const {
    // An id claimed inside the tree wins over an outside object with the same number, as in
    // FindTarget.
    if (outside_ == nullptr || kind == ReferenceKind::Asset || built_.count(id) != 0) return false;
    auto it = outside_->objects.find(id);
    return it != outside_->objects.end() && !it->second.IsAlive();
}

// Assets and objects are looked up separately, so an asset and a scene object may share a number.
// Null means unresolved.
Object* ObjectTreeBuilder::FindTarget(ReferenceKind kind, int id) {
    if (kind == ReferenceKind::Asset) {
        // Assets recorded with the template come first, so the copy shares those very objects and
        // the database is not asked.
        if (outside_ != nullptr) {
            auto it = outside_->assets.find(id);
            if (it != outside_->assets.end()) return it->second.get();
        }
        std::shared_ptr<Asset> asset = AssetDatabase::Instance().LoadById(id);
        if (asset == nullptr) return nullptr;
        // Keeps the asset alive behind the raw pointer returned here, at least until Bind takes
        // its own share.
        loadedAssets_.push_back(asset);
        return asset.get();
    }
    // The tree's own objects come before outside ones, which makes references between its parts
    // point into the copy.
    auto it = built_.find(id);
    if (it != built_.end()) return it->second;
    if (outside_ != nullptr) {
        auto outsideIt = outside_->objects.find(id);
        if (outsideIt != outside_->objects.end()) return outsideIt->second.Get();
    }
    return nullptr;
}

}  // namespace engine
