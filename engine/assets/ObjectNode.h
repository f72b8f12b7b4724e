#pragma once
// Engine-internal: one scene object of a scene file or object template, as read from the file (or
// snapshotted from a live object) and before it is built into a scene.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/JsonFields.h"

namespace engine {

// A template placed in a scene file: every id of the template (its local ids, below
// kLocalIdSpan) becomes idBase + local id, and so do the template's own references to them.
struct PlacedIds {
    static constexpr int kLocalIdSpan = 1000;
    int idBase = 0;
    std::string templatePath;
    std::unordered_set<int> localIds;
};

// Ids of 0 mean "none given": the object gets a run-time id and nothing can refer to it.
struct ComponentNode {
    std::string type;  // registered name
    int id = 0;
    bool enabled = true;
    OrderedJson fields = OrderedJson::object();
    // Set for components of a placed template: references the template wrote are local ids and
    // are shifted; the fields the placement overrides ("set") hold ids of the scene file as they are.
    std::shared_ptr<const PlacedIds> placement;
    std::unordered_set<std::string> overriddenFields;
};

struct ObjectNode {
    int id = 0;
    std::string name = "GameObject";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    int transformId = 0;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
};

// How load errors name the place they stand: `Scene file "a.json": object "Shop/Shelf" (id 12),
// field "ShelfZone.capacity": expected a number, found a string`.
struct ObjectLocation {
    std::string source;  // `Scene file "a.json"`, `Template file "b.json"`
    std::string path;    // "Shop/Shelf"
    int id = 0;

    std::string Describe() const {
        std::string text = source + ": object \"" + path + "\"";
        if (id != 0) text += " (id " + std::to_string(id) + ")";
        return text;
    }
    std::string Error(const std::string& message) const { return Describe() + ": " + message; }
    std::string FieldError(const std::string& field, const std::string& message) const {
        return Describe() + ", field \"" + field + "\": " + message;
    }
    // Field readers report "path: problem".
    std::string ReaderError(const std::string& readerError) const {
        size_t split = readerError.find(": ");
        if (split == std::string::npos) return Error(readerError);
        return FieldError(readerError.substr(0, split), readerError.substr(split + 2));
    }
};

}  // namespace engine
