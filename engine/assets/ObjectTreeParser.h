#pragma once
// Engine-internal: reads the objects of a scene file or template file into ObjectNodes, checking
// everything that can be checked without building them: the shape of each member, component
// types known to the ComponentRegistry, and ids that are positive and used once in the file.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ObjectNode.h"

namespace engine {

class ObjectTreeParser {
public:
    // `source` opens every message: `Scene file "level.scene.json"`. Scene files may place
    // templates; template files may not (a placement's ids are those of the scene file).
    enum class Placements { Allowed, Refused };
    explicit ObjectTreeParser(std::string source, Placements placements = Placements::Refused)
        : source_(std::move(source)), placements_(placements) {}

    // A list of root objects (the "objects" member of a scene file).
    void ParseList(const OrderedJson& list, std::vector<ObjectNode>& out);
    // One object with its components and children.
    void ParseObject(const OrderedJson& json, const std::string& parentPath, size_t index, ObjectNode& out);

    bool Ok() const { return errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    // Reads an optional id member (0 when missing); errors when it is not a positive integer or
    // when another part of the file already uses it.
    int ReadId(const OrderedJson& json, const ObjectLocation& at, const std::string& field,
               const std::string& owner);
    // Records that `owner` uses `id`; false (and an error) when another part already does.
    bool ClaimId(int id, const ObjectLocation& at, const std::string& field, const std::string& owner,
                 const std::string& what);
    // Reads the pose members over `out`'s pose (a placed template's root keeps what is not given).
    void ParseTransform(const OrderedJson& json, const ObjectLocation& at, ObjectNode& out, bool placed);

    // {"place": "<template resource path>", "idBase": N, "name", "active", "transform",
    //  "set": [{"object": "Child/Path", "component": "Type", "active": bool, "fields": {...}}],
    //  "children": [...]} (TemplatePlacement.cpp).
    void ParsePlacement(const OrderedJson& json, const std::string& parentPath, size_t index, ObjectNode& out);
    void ShiftPlacedIds(ObjectNode& node, const std::string& path, const std::shared_ptr<PlacedIds>& placed);
    void ApplyOverride(const OrderedJson& entry, const ObjectLocation& at, const std::string& place,
                       ObjectNode& root);
    void ParseComponent(const OrderedJson& json, const ObjectLocation& at, size_t index, ComponentNode& out);
    void ParseChildren(const OrderedJson& json, const ObjectLocation& at, ObjectNode& out);

    std::string source_;
    Placements placements_;
    std::unordered_map<int, std::string> owners_;  // id -> what uses it, for duplicate messages
    int placementCollisions_ = 0;
    std::string firstPlacementCollision_;
    std::vector<std::string> errors_;
};

}  // namespace engine
