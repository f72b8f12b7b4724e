/*
 * Copies a live object tree into ObjectNodes and sorts out which of its references lead elsewhere.
 * Take first gathers the ids of the tree, then Snapshot walks it and writes each component's
 * fields through a TargetRecordingWriter, which notes the targets in targets_. Targets whose id is
 * not in treeIds_ go to `outside`. None of these members is cleared, so use one PrototypeSnapshot
 * for one Take: errors left by a first call would make a second one fail.
 */
#include "engine/assets/PrototypeSnapshot.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"

namespace engine {
namespace {

// Writes like the JSON writer and also notes where each reference points, when the field can
// tell (every reference field type of the engine can).
class TargetRecordingWriter final : public FieldVisitor {
public:
    explicit TargetRecordingWriter(std::unordered_map<int, Object*>& targets) : targets_(targets) {}

    bool IsReading() const override { return false; }
    void Field(std::string_view name, bool& value) override { inner_.Field(name, value); }
    void Field(std::string_view name, int& value) override { inner_.Field(name, value); }
    void Field(std::string_view name, std::int64_t& value) override { inner_.Field(name, value); }
    void Field(std::string_view name, float& value) override { inner_.Field(name, value); }
    void Field(std::string_view name, double& value) override { inner_.Field(name, value); }
    void Field(std::string_view name, std::string& value) override { inner_.Field(name, value); }
    bool BeginRecord(std::string_view name) override { return inner_.BeginRecord(name); }
    void EndRecord() override { inner_.EndRecord(); }
    bool BeginList(std::string_view name, size_t& count) override { return inner_.BeginList(name, count); }
    void Element(size_t index) override { inner_.Element(index); }
    void EndList() override { inner_.EndList(); }
    // The target has to be noted before the field is moved into inner_, since `targeted` points
    // into the same object. Id 0 means no reference and is not recorded.
    void Reference(std::string_view name, std::unique_ptr<ReferenceField> field) override {
        if (auto* targeted = dynamic_cast<TargetedReferenceField*>(field.get())) {
            if (Object* target = targeted->Target(); target != nullptr && field->ReferencedId() != 0)
                targets_[field->ReferencedId()] = target;
        }
        inner_.Reference(name, std::move(field));
    }
    std::string Path() const override { return inner_.Path(); }

    OrderedJson& Result() { return inner_.Result(); }

private:
    JsonFieldWriter inner_;
    // A reference to the snapshot's map, so the separate writers made for each component all add
    // to one collection.
    std::unordered_map<int, Object*>& targets_;
};

}  // namespace

bool PrototypeSnapshot::Take(GameObject& prototype, ObjectNode& out, OutsideTargets& outside) {
    if (prototype.IsDestroyed()) {
        errors_.push_back(source_ + ": the prototype \"" + prototype.Name() + "\" has been destroyed");
        return false;
    }
    CollectIds(prototype);
    Snapshot(prototype, std::string(), out);
    // On errors `outside` is left untouched, while `out` may already be partly filled.
    if (!errors_.empty()) return false;
    // Sorting waits until the whole tree is known, because a reference may point to an object that
    // comes later in the walk.
    for (const auto& [id, target] : targets_) {
        if (treeIds_.count(id) != 0) continue;
        if (auto* asset = dynamic_cast<Asset*>(target)) {
            // The new pointer shares ownership with `owner` but points at the Asset, so the asset
            // stays alive as long as `outside` holds it.
            if (auto owner = asset->weak_from_this().lock())
                outside.assets[id] = std::shared_ptr<Asset>(owner, asset);
        } else {
            outside.objects[id] = Ref<Object>(target);
        }
    }
    return true;
}

void PrototypeSnapshot::CollectIds(const GameObject& object) {
    treeIds_.insert(object.InstanceId());
    for (const auto& component : object.Components()) treeIds_.insert(component->InstanceId());
    // A destroyed child is passed over with everything below it, as in Snapshot.
    for (Transform* child : object.GetTransform().Children())
        if (!child->IsDestroyed()) CollectIds(child->GetGameObject());
}

void PrototypeSnapshot::Snapshot(GameObject& object, const std::string& parentPath, ObjectNode& out) {
    ObjectLocation at{source_, parentPath.empty() ? object.Name() : parentPath + "/" + object.Name(),
                      object.InstanceId()};
    out.id = object.InstanceId();
    out.name = object.Name();
    out.active = object.ActiveSelf();
    out.tag = object.Tag();
    out.layer = object.Layer();
    const Transform& transform = object.GetTransform();
    out.transformId = transform.InstanceId();
    out.position = transform.LocalPosition();
    out.rotation = transform.LocalRotation();
    out.scale = transform.LocalScale();

    for (const auto& component : object.Components()) {
        // The transform is skipped because its id and pose already have their own members in the
        // node.
        if (component->IsDestroyed() || component.get() == &transform) continue;
        std::string type = ComponentRegistry::Instance().NameOf(*component);
        if (type.empty()) {
            errors_.push_back(
                at.Error("component type " + component->TypeName() + " is not registered by name"));
            // Goes on to the next component, so one attempt names all the unregistered types in
            // the tree.
            continue;
        }
        ComponentNode& part = out.components.emplace_back();
        part.type = std::move(type);
        part.id = component->InstanceId();
        part.enabled = component->Enabled();
        TargetRecordingWriter writer(targets_);
        component->Fields(writer);
        part.fields = std::move(writer.Result());
    }
    for (Transform* child : transform.Children()) {
        if (child->IsDestroyed()) continue;
        // The new node's reference survives the recursion: the next sibling is appended only after
        // this call returns.
        Snapshot(child->GetGameObject(), at.path, out.children.emplace_back());
    }
}

}  // namespace engine
