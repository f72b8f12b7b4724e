#pragma once
// Engine-internal: reads the objects of a scene file or template file into ObjectNodes, checking
// everything that can be checked without building them: the shape of each member, component
// types known to the ComponentRegistry, and ids that are positive and used once in the file.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ObjectNode.h"

namespace engine {

class ObjectTreeParser {
public:
    // `source` opens every message: `Scene file "level.scene.json"`.
    explicit ObjectTreeParser(std::string source) : source_(std::move(source)) {}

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
    void ParseTransform(const OrderedJson& json, const ObjectLocation& at, ObjectNode& out);
    void ParseComponent(const OrderedJson& json, const ObjectLocation& at, size_t index, ComponentNode& out);
    void ParseChildren(const OrderedJson& json, const ObjectLocation& at, ObjectNode& out);

    std::string source_;
    std::unordered_map<int, std::string> owners_;  // id -> what uses it, for duplicate messages
    std::vector<std::string> errors_;
};

}  // namespace engine
