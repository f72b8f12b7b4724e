// Placing a whole template in a scene file, with overrides and stable ids.
//
// A station (a fireplace, a shelf, a building site) is written once as a template and placed many
// times. Saved progress is keyed by object ids, so a placed copy cannot take run-time ids as
// Scene::Instantiate gives: every part of the template with a local id gets idBase + local id,
// the same in every run as long as the placement keeps its base. Local ids stay below
// PlacedIds::kLocalIdSpan, so bases that are multiples of it never overlap.
#include <limits>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ObjectTemplateData.h"
#include "engine/assets/ObjectTreeParser.h"

namespace engine {

// Words for a JSON value, put after "found" in the error messages below.
const char* DescribeJson(const OrderedJson& value);
// The member of that name, or null (ObjectTreeParser.cpp).
const OrderedJson* JsonMember(const OrderedJson& json, const char* name);

namespace {

// Any other key is reported as an error by ParsePlacement, so a misspelt member does not pass
// unnoticed.
bool IsPlacementMember(const std::string& name) {
    for (const char* allowed : {"place", "idBase", "name", "active", "transform", "set", "children"})
        if (name == allowed) return true;
    return false;
}

// Gathers the non-zero ids of the object, its transform, its components and its whole subtree. It
// has to see the ids as the template wrote them, so it runs before ShiftPlacedIds.
void CollectLocalIds(const ObjectNode& node, std::unordered_set<int>& ids, std::vector<int>& outOfSpan) {
    auto add = [&](int id) {
        // Zero means the part has no id.
        if (id == 0) return;
        ids.insert(id);
        if (id >= PlacedIds::kLocalIdSpan) outOfSpan.push_back(id);
    };
    add(node.id);
    add(node.transformId);
    for (const ComponentNode& component : node.components) add(component.id);
    for (const ObjectNode& child : node.children) CollectLocalIds(child, ids, outOfSpan);
}

// Follows child names down from root, whose own name is not part of the path: "Base/Fire" is the
// child Fire of the child Base. An empty path gives root itself, and a name that is not found
// gives null. Among siblings of the same name the first one wins.
ObjectNode* FindChildPath(ObjectNode& root, const std::string& path) {
    ObjectNode* current = &root;
    size_t start = 0;
    while (current != nullptr && start < path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ObjectNode* next = nullptr;
        for (ObjectNode& child : current->children)
            if (child.name == name) {
                next = &child;
                break;
            }
        current = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return current;
}

}  // namespace

// Fills out with a copy of the template's root, then changes that copy in a fixed order: name,
// ids, active, transform, overrides, extra children. Mistakes go to errors_. Those found before
// the copy is made leave out untouched.
void ObjectTreeParser::ParsePlacement(const OrderedJson& json, const std::string& parentPath, size_t index,
                                      ObjectNode& out) {
    // The id stays 0 and the path stays a prefix until the template is loaded and the final name
    // is known.
    ObjectLocation at{source_, parentPath.empty() ? std::string() : parentPath + "/", 0};
    const OrderedJson* name = JsonMember(json, "name");
    const OrderedJson& place = json.at("place");
    std::string templatePath = place.is_string() ? place.get<std::string>() : std::string();
    // Until the template is known the placement is named by its own name, else its template.
    std::string shownName = name && name->is_string() ? name->get<std::string>()
                            : !templatePath.empty()   ? templatePath
                                                      : "#" + std::to_string(index);
    ObjectLocation early = at;
    early.path += shownName;

    // Returning before the load means that a template file never pulls in another template from
    // here.
    if (placements_ == Placements::Refused) {
        errors_.push_back(early.FieldError(
            "place", "a template file cannot place another template; place both in the scene file"));
        return;
    }
    // The checks up to the load add their errors and mostly carry on, so one run can report
    // several mistakes. Comparing with this count later tells whether this placement added one.
    size_t before = errors_.size();
    for (const auto& [key, value] : json.items())
        if (!IsPlacementMember(key))
            errors_.push_back(early.FieldError(
                key, "a placement takes only \"place\", \"idBase\", \"name\", \"active\", \"transform\", "
                     "\"set\" and \"children\""));
    if (name != nullptr && !name->is_string())
        errors_.push_back(early.FieldError("name", std::string("expected a string, found ") + DescribeJson(*name)));
    if (!place.is_string()) {
        errors_.push_back(early.FieldError(
            "place", std::string("expected a template's resource path, found ") + DescribeJson(place)));
        return;
    }
    const OrderedJson* baseJson = JsonMember(json, "idBase");
    int idBase = 0;
    // With this limit, base plus local id always fits in an int: for a 32-bit int the largest sum
    // is 2147483647 - kLocalIdSpan + (kLocalIdSpan - 1) = 2147483646. The comparison is made in 64
    // bits, so a base of 4294967297 is refused instead of being narrowed to 1.
    constexpr std::int64_t kLargestBase = std::numeric_limits<int>::max() - PlacedIds::kLocalIdSpan;
    if (baseJson == nullptr) {
        errors_.push_back(early.FieldError("idBase", "a placed template needs a positive \"idBase\" for its "
                                                     "stable ids"));
    } else if (!baseJson->is_number_integer() || baseJson->get<std::int64_t>() <= 0 ||
               baseJson->get<std::int64_t>() > kLargestBase) {
        errors_.push_back(early.FieldError(
            "idBase", "expected a positive integer up to " + std::to_string(kLargestBase) + ", found " +
                          baseJson->dump()));
    } else {
        idBase = baseJson->get<int>();
    }
    // data is a raw pointer obtained from the template, so the shared pointer is held until the
    // copy is made.
    std::shared_ptr<ObjectTemplate> objectTemplate = AssetDatabase::Instance().Load<ObjectTemplate>(templatePath);
    const ObjectTemplateData* data = objectTemplate ? objectTemplate->Data() : nullptr;
    // A placement fills exactly one node, so a template with no root or with several is turned
    // down with the same message as a missing one.
    if (data == nullptr || data->roots.size() != 1) {
        errors_.push_back(early.FieldError("place", "no object template \"" + templatePath +
                                                        "\" in the asset folder"));
        return;
    }
    // The code below relies on this return: name is known to be a string and idBase to be in
    // range.
    if (errors_.size() != before) return;

    // A deep copy of the node tree, so the new ids and overrides belong to this placement and the
    // loaded template keeps its own values for the next one.
    out = data->roots.front();
    if (name != nullptr) out.name = name->get<std::string>();
    at.path += out.name;

    // One record for the whole placement; ShiftPlacedIds hands the same pointer to every
    // component.
    auto placed = std::make_shared<PlacedIds>();
    placed->idBase = idBase;
    placed->templatePath = templatePath;
    std::vector<int> outOfSpan;
    CollectLocalIds(out, placed->localIds, outOfSpan);
    // An id past the span could meet one of the next base: local id kLocalIdSpan + 5 under base
    // kLocalIdSpan equals local id 5 under base 2 * kLocalIdSpan. Only the first such id is named.
    if (!outOfSpan.empty()) {
        errors_.push_back(at.FieldError("place", "template \"" + templatePath + "\" uses the local id " +
                                                     std::to_string(outOfSpan.front()) +
                                                     "; a placed template's ids stay below " +
                                                     std::to_string(PlacedIds::kLocalIdSpan)));
        return;
    }
    // Worked out before the shift, because afterwards out.id already contains the base, or is 0 if
    // it collided.
    at.id = out.id == 0 ? 0 : out.id + idBase;
    // Usually a base given twice: one line for all the ids of the placement.
    placementCollisions_ = 0;
    ShiftPlacedIds(out, at.path, placed);
    // Three collisions give the first one's message followed by "(and 2 more ids of the
    // placement)".
    if (placementCollisions_ > 1)
        firstPlacementCollision_ +=
            " (and " + std::to_string(placementCollisions_ - 1) + " more ids of the placement)";
    if (placementCollisions_ > 0) errors_.push_back(firstPlacementCollision_);

    // A value of the wrong type is reported and the template's own setting stays.
    if (const OrderedJson* active = JsonMember(json, "active")) {
        if (active->is_boolean())
            out.active = active->get<bool>();
        else
            errors_.push_back(
                at.FieldError("active", std::string("expected a boolean, found ") + DescribeJson(*active)));
    }
    if (const OrderedJson* transform = JsonMember(json, "transform")) ParseTransform(*transform, at, out, true);
    // Entries apply in array order, so a later one wins over an earlier one for the same field.
    // This runs before the extra children are added, so the paths reach only objects of the
    // template.
    if (const OrderedJson* set = JsonMember(json, "set")) {
        if (!set->is_array()) {
            errors_.push_back(at.FieldError("set", std::string("expected an array, found ") + DescribeJson(*set)));
        } else {
            for (size_t i = 0; i < set->size(); ++i)
                ApplyOverride((*set)[i], at, "set[" + std::to_string(i) + "]", out);
        }
    }
    // Extra children are the scene file's own objects, with the file's ids.
    if (const OrderedJson* children = JsonMember(json, "children")) {
        if (!children->is_array()) {
            errors_.push_back(
                at.FieldError("children", std::string("expected an array, found ") + DescribeJson(*children)));
        } else {
            // The extra children follow the template's: with 2 already there and 3 here, they take
            // indexes 2 to 4. They are added after ShiftPlacedIds, which would otherwise add the
            // base to their ids too.
            size_t first = out.children.size();
            out.children.resize(first + children->size());
            for (size_t i = 0; i < children->size(); ++i)
                ParseObject((*children)[i], at.path, first + i, out.children[first + i]);
        }
    }
}

// Adds the base to every non-zero id in the subtree, in place, and enters each in owners_. It must
// run once per copy, since a second pass would add the base again.
void ObjectTreeParser::ShiftPlacedIds(ObjectNode& node, const std::string& path,
                                      const std::shared_ptr<PlacedIds>& placed) {
    // With base 20000, local id 7 becomes 20007. The owner text is what a later collision on that
    // id will quote.
    auto shift = [&](int& id, const ObjectLocation& at, const std::string& owner) {
        if (id == 0) return;
        int local = id;
        id += placed->idBase;
        std::string what = "id " + std::to_string(id) + " (local id " + std::to_string(local) + " of template \"" +
                           placed->templatePath + "\")";
        // emplace keeps an existing entry, so existing->second names whoever took the id first.
        auto [existing, inserted] = owners_.emplace(id, owner);
        if (inserted) return;
        // Only the first collision is put into words; the rest are counted, and ParsePlacement
        // reports them together.
        if (placementCollisions_++ == 0)
            firstPlacementCollision_ = at.FieldError("idBase", what + " is already used by " + existing->second);
        // The part that came second loses its id, so no two parts share one while parsing goes on.
        id = 0;
    };
    std::string from = " (placed from \"" + placed->templatePath + "\")";
    // Holds the shifted id by value, so messages still show it after a collision has reset node.id
    // to 0.
    ObjectLocation at{source_, path, node.id == 0 ? 0 : node.id + placed->idBase};
    shift(node.id, at, "object \"" + path + "\"" + from);
    shift(node.transformId, at, "the transform of object \"" + path + "\"" + from);
    for (ComponentNode& component : node.components) {
        shift(component.id, at, "component " + component.type + " of object \"" + path + "\"" + from);
        // Set on components without an id as well.
        component.placement = placed;
    }
    for (ObjectNode& child : node.children) ShiftPlacedIds(child, path + "/" + child.name, placed);
}

// Applies one entry of "set" to the copied tree. The place argument, such as "set[2]", only labels
// errors. An error further down does not undo what the entry has already changed, such as the
// active flag.
void ObjectTreeParser::ApplyOverride(const OrderedJson& entry, const ObjectLocation& at, const std::string& place,
                                     ObjectNode& root) {
    if (!entry.is_object()) {
        errors_.push_back(at.FieldError(place, std::string("expected an object, found ") + DescribeJson(entry)));
        return;
    }
    // An unknown key is reported, but the known ones still take effect.
    for (const auto& [key, value] : entry.items())
        if (key != "object" && key != "component" && key != "active" && key != "fields")
            errors_.push_back(at.FieldError(place + "." + key, "an override takes only \"object\", "
                                                               "\"component\", \"active\" and \"fields\""));
    std::string objectPath;
    if (const OrderedJson* object = JsonMember(entry, "object")) {
        if (!object->is_string()) {
            errors_.push_back(at.FieldError(place + ".object", std::string("expected a path in the template, found ") +
                                                                   DescribeJson(*object)));
            return;
        }
        objectPath = object->get<std::string>();
    }
    // Without "object", or with an empty one, the entry is about the placement's root.
    ObjectNode* target = objectPath.empty() ? &root : FindChildPath(root, objectPath);
    if (target == nullptr) {
        errors_.push_back(at.FieldError(place + ".object", "the template has no object \"" + objectPath + "\""));
        return;
    }
    // This switches the object, even when the entry also names a component.
    if (const OrderedJson* active = JsonMember(entry, "active")) {
        if (active->is_boolean())
            target->active = active->get<bool>();
        else
            errors_.push_back(
                at.FieldError(place + ".active", std::string("expected a boolean, found ") + DescribeJson(*active)));
    }
    const OrderedJson* type = JsonMember(entry, "component");
    const OrderedJson* fields = JsonMember(entry, "fields");
    // An entry may stop here, having changed only the active flag. "fields" without "component" is
    // an error, as nothing says whose fields they are.
    if (type == nullptr && fields == nullptr) return;
    if (type == nullptr || !type->is_string()) {
        errors_.push_back(at.FieldError(place + ".component", "expected the type name of the component to change"));
        return;
    }
    // The first component of the type is taken; a second one of that type on the same object
    // cannot be addressed.
    ComponentNode* component = nullptr;
    for (ComponentNode& candidate : target->components)
        if (candidate.type == type->get<std::string>()) {
            component = &candidate;
            break;
        }
    std::string shownObject = objectPath.empty() ? "its root" : "\"" + objectPath + "\"";
    if (component == nullptr) {
        errors_.push_back(at.FieldError(place + ".component", "the template's object " + shownObject +
                                                                  " has no component " + type->get<std::string>()));
        return;
    }
    if (fields == nullptr) return;
    if (!fields->is_object()) {
        errors_.push_back(at.FieldError(place + ".fields", std::string("expected an object, found ") + DescribeJson(*fields)));
        return;
    }
    // A field given here replaces the template's value whole.
    for (const auto& [key, value] : fields->items()) {
        // The name is not checked here, so a field the template leaves out is added.
        component->fields[key] = value;
        // Marks the value as the scene file's rather than the template's.
        component->overriddenFields.insert(key);
    }
}

}  // namespace engine
