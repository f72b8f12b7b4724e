/*
 * Makes object templates from a template file's JSON or from a live prototype, and copies them
 * into scenes. Both sources store one root node in an ObjectTemplateData, which is const once a
 * template holds it. Copying hands that data to an ObjectTreeBuilder. Reading returns its problems
 * to the caller, while snapshotting and copying log theirs.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/ObjectTemplateData.h"
#include "engine/assets/ObjectTreeParser.h"
#include "engine/assets/PrototypeSnapshot.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::shared_ptr<const ObjectTemplateData> data) : data_(std::move(data)) {}
ObjectTemplate::~ObjectTemplate() = default;

const std::string& ObjectTemplate::RootName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return data_ && !data_->roots.empty() ? data_->roots.front().name : none;
}

GameObject* ObjectTemplate::InstantiateInto(Scene& scene, Transform* parent) const {
    if (!data_ || data_->roots.size() != 1) {
        Log::Error("Object template \"" + ResourcePath() + "\" holds no object to copy");
        return nullptr;
    }
    // With fresh ids, the stored ids serve only to match references inside the tree, so one
    // template can be copied into a scene repeatedly without id collisions.
    ObjectTreeBuilder builder(scene, data_->source, ObjectTreeBuilder::Ids::Fresh, &data_->outside);
    std::vector<GameObject*> made = builder.Build(data_->roots, parent);
    for (const std::string& error : builder.Errors()) Log::Error(error);
    return made.empty() ? nullptr : made.front();
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromPrototype(GameObject& prototype) {
    auto data = std::make_shared<ObjectTemplateData>();
    data->source = "Template of prototype \"" + prototype.Name() + "\"";
    PrototypeSnapshot snapshot(data->source);
    // Take fills the root node added right here; when it fails, the half-filled data is dropped
    // with it.
    if (!snapshot.Take(prototype, data->roots.emplace_back(), data->outside)) {
        for (const std::string& error : snapshot.Errors()) Log::Error(error);
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(data));
}

std::shared_ptr<ObjectTemplate> ReadObjectTemplate(const OrderedJson& file, const std::string& source,
                                                   std::vector<std::string>& errors) {
    auto object = file.find("object");
    if (object == file.end() || !object->is_object()) {
        errors.push_back(source + ": expected the template's root object in \"object\"");
        return nullptr;
    }
    auto data = std::make_shared<ObjectTemplateData>();
    data->source = source;
    ObjectTreeParser parser(source);
    parser.ParseObject(*object, std::string(), 0, data->roots.emplace_back());
    // One problem rejects the whole template, but the parser's full list is appended to what the
    // caller already had.
    if (!parser.Ok()) {
        errors.insert(errors.end(), parser.Errors().begin(), parser.Errors().end());
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(data));
}

}  // namespace engine
