/*
 * Turns JSON objects into ObjectNode trees and checks them on the way, without making a scene
 * object. ParseObject fills one node and hands its parts to ParseTransform, ParseComponent and
 * ParseChildren; the last calls ParseObject again for the children, so the walk is depth first. A
 * problem adds a line to errors_ and the walk carries on, so one pass can report several;
 * SceneFile.cpp builds the nodes only when Ok() holds. owners_ spans the whole walk, which makes
 * ids unique across objects, transforms and components alike.
 */
#include "engine/assets/ObjectTreeParser.h"

#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

const char* DescribeJson(const OrderedJson& value);

namespace {

// The words carry their article because callers put them straight after "found ".
const char* Describe(const OrderedJson& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    return "null";
}

// "#3": an object without a usable name is named by its place in its list.
std::string PlaceName(size_t index) {
    // The index counts from zero, so the first entry of a list is "#0".
    std::string name(1, '#');
    name += std::to_string(index);
    return name;
}

}  // namespace

// Null means the member is missing. A member written as null still gives a pointer, so callers
// report its type instead of taking the default. The pointer leads into `json` and must not
// outlive it.
const OrderedJson* JsonMember(const OrderedJson& json, const char* name) {
    auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
}

const char* DescribeJson(const OrderedJson& value) { return Describe(value); }

void ObjectTreeParser::ParseList(const OrderedJson& list, std::vector<ObjectNode>& out) {
    // Sized up front so that out[i] matches list[i]; an entry that fails leaves its node at the
    // defaults instead of shifting the later ones.
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) ParseObject(list[i], std::string(), i, out[i]);
}

void ObjectTreeParser::ParseObject(const OrderedJson& json, const std::string& parentPath, size_t index,
                                   ObjectNode& out) {
    // Holds only the parent's part at first: "Room/" under "Room", nothing for a root. The name is
    // added once known, giving "Room/Shelf".
    ObjectLocation at{source_, parentPath.empty() ? std::string() : parentPath + "/", 0};
    if (!json.is_object()) {
        at.path += PlaceName(index);
        errors_.push_back(at.Error(std::string("expected an object, found ") + Describe(json)));
        return;
    }
    // Tested before the other members, because a placement reads "name", "transform" and the rest
    // by its own rules.
    if (json.contains("place")) {
        ParsePlacement(json, parentPath, index, out);
        return;
    }
    std::string nameError;
    if (const OrderedJson* name = JsonMember(json, "name")) {
        if (name->is_string())
            out.name = name->get<std::string>();
        else
            nameError = std::string("expected a string, found ") + Describe(*name);
    }
    // The path is finished before the name error is reported, so that message can already say
    // which object it means.
    at.path += nameError.empty() ? out.name : PlaceName(index);
    if (!nameError.empty()) errors_.push_back(at.FieldError("name", nameError));

    // The object's own id first, so that the messages about its members name it.
    if (const OrderedJson* id = JsonMember(json, "id");
        id && id->is_number_integer() && id->get<std::int64_t>() > 0 &&
        id->get<std::int64_t>() <= std::numeric_limits<int>::max())
        at.id = id->get<int>();
    // Repeats the range test above, now reporting failures and claiming the id. If a second object
    // also says 12, out.id becomes 0 while at.id stays 12, so its later messages still show the id
    // as written.
    out.id = ReadId(json, at, "id", "object \"" + at.path + "\"");

    if (const OrderedJson* active = JsonMember(json, "active")) {
        if (active->is_boolean())
            out.active = active->get<bool>();
        else
            errors_.push_back(
                at.FieldError("active", std::string("expected a boolean, found ") + Describe(*active)));
    }
    if (const OrderedJson* tag = JsonMember(json, "tag")) {
        if (tag->is_string())
            out.tag = tag->get<std::string>();
        else
            errors_.push_back(
                at.FieldError("tag", std::string("expected a string, found ") + Describe(*tag)));
    }
    if (const OrderedJson* layer = JsonMember(json, "layer")) {
        // 31 passes and 32 fails; 2.0 fails too, since it is not stored as an integer. The message
        // dumps the value, as a number can be wrong here without its type being wrong.
        if (layer->is_number_integer() && layer->get<std::int64_t>() >= 0 && layer->get<std::int64_t>() < 32)
            out.layer = layer->get<int>();
        else
            errors_.push_back(
                at.FieldError("layer", "expected an integer from 0 to 31, found " + layer->dump()));
    }
    if (const OrderedJson* transform = JsonMember(json, "transform")) ParseTransform(*transform, at, out, false);

    if (const OrderedJson* components = JsonMember(json, "components")) {
        if (!components->is_array()) {
            errors_.push_back(at.FieldError(
                "components", std::string("expected an array, found ") + Describe(*components)));
        } else {
            out.components.resize(components->size());
            for (size_t i = 0; i < components->size(); ++i)
                ParseComponent((*components)[i], at, i, out.components[i]);
        }
    }
    // Children come last, so this object's own ids are already claimed and a clash with a
    // descendant is reported at the descendant.
    ParseChildren(json, at, out);
}

// A result of 0 stands for missing, malformed or already used; only the missing case adds no
// error. An explicit 0 is refused, and so is 2147483648, one past the largest int.
int ObjectTreeParser::ReadId(const OrderedJson& json, const ObjectLocation& at, const std::string& field,
                             const std::string& owner) {
    auto it = json.find("id");
    if (it == json.end()) return 0;
    const OrderedJson& value = *it;
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 ||
        value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        errors_.push_back(at.FieldError(field, "expected a positive integer id, found " + value.dump()));
        return 0;
    }
    int id = value.get<int>();
    return ClaimId(id, at, field, owner, "id " + std::to_string(id)) ? id : 0;
}

bool ObjectTreeParser::ClaimId(int id, const ObjectLocation& at, const std::string& field,
                               const std::string& owner, const std::string& what) {
    // emplace leaves an existing entry alone, so the first user keeps the id, and a third use is
    // also reported against the first.
    auto [existing, inserted] = owners_.emplace(id, owner);
    if (!inserted) {
        errors_.push_back(at.FieldError(field, what + " is already used by " + existing->second));
        return false;
    }
    return true;
}

void ObjectTreeParser::ParseTransform(const OrderedJson& json, const ObjectLocation& at, ObjectNode& out,
                                      bool placed) {
    if (!json.is_object()) {
        errors_.push_back(
            at.FieldError("transform", std::string("expected an object, found ") + Describe(json)));
        return;
    }
    if (!placed)
        out.transformId = ReadId(json, at, "transform.id", "the transform of object \"" + at.path + "\"");
    else if (json.contains("id"))
        errors_.push_back(at.FieldError("transform.id", "a placed template's transform has its id from the "
                                                        "template and the placement's \"idBase\""));
    // The transform's own field code defines the format (position, rotation in euler degrees, scale).
    Transform scratch;
    // The scratch transform starts from the node's pose, so a member left out of the JSON comes
    // back with the value the node had.
    scratch.SetLocalPosition(out.position);
    scratch.SetLocalRotation(out.rotation);
    scratch.SetLocalScale(out.scale);
    JsonFieldReader reader(json, nullptr, "transform");
    scratch.Fields(reader);
    for (const std::string& error : reader.Errors()) errors_.push_back(at.ReaderError(error));
    // Copied back even when the reader found errors; Ok() is already false by then.
    out.position = scratch.LocalPosition();
    out.rotation = scratch.LocalRotation().Normalized();
    out.scale = scratch.LocalScale();
}

// Checks the outer shape of a component only. The contents of "fields" are stored as JSON and not
// compared here with what the component type expects.
void ObjectTreeParser::ParseComponent(const OrderedJson& json, const ObjectLocation& at, size_t index,
                                      ComponentNode& out) {
    std::string place = "components[" + std::to_string(index) + "]";
    if (!json.is_object()) {
        errors_.push_back(at.FieldError(place, std::string("expected an object, found ") + Describe(json)));
        return;
    }
    const OrderedJson* type = JsonMember(json, "type");
    if (type == nullptr || !type->is_string()) {
        errors_.push_back(at.FieldError(
            place + ".type",
            std::string("expected a component type name, found ") + (type ? Describe(*type) : "nothing")));
        return;
    }
    out.type = type->get<std::string>();
    // Leaves before ReadId, so a component of unknown type claims no id and cannot cause a
    // duplicate message on top of this one.
    if (!ComponentRegistry::Instance().Contains(out.type)) {
        errors_.push_back(at.Error("unknown component type \"" + out.type + "\""));
        return;
    }
    out.id = ReadId(json, at, place + ".id", "component " + out.type + " of object \"" + at.path + "\"");
    if (const OrderedJson* enabled = JsonMember(json, "enabled")) {
        if (enabled->is_boolean())
            out.enabled = enabled->get<bool>();
        else
            errors_.push_back(at.FieldError(place + ".enabled",
                                            std::string("expected a boolean, found ") + Describe(*enabled)));
    }
    if (const OrderedJson* fields = JsonMember(json, "fields")) {
        if (fields->is_object())
            out.fields = *fields;
        else
            errors_.push_back(at.FieldError(place + ".fields",
                                            std::string("expected an object, found ") + Describe(*fields)));
    }
}

void ObjectTreeParser::ParseChildren(const OrderedJson& json, const ObjectLocation& at, ObjectNode& out) {
    const OrderedJson* children = JsonMember(json, "children");
    if (children == nullptr) return;
    if (!children->is_array()) {
        errors_.push_back(
            at.FieldError("children", std::string("expected an array, found ") + Describe(*children)));
        return;
    }
    out.children.resize(children->size());
    // Passing at.path makes the paths grow with depth. The reference to out.children[i] stays
    // valid during the recursion, because deeper calls resize only the vectors of their own nodes.
    for (size_t i = 0; i < children->size(); ++i) ParseObject((*children)[i], at.path, i, out.children[i]);
}

}  // namespace engine
