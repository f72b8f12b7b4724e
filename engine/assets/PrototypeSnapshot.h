#pragma once
// Engine-internal: turns a live tree of scene objects into ObjectNodes, the same form a template
// file is read into, so that copies of it are made exactly like copies of a file's template.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/ObjectNode.h"
#include "engine/assets/ObjectTreeBuilder.h"

namespace engine {

class GameObject;

class PrototypeSnapshot {
public:
    explicit PrototypeSnapshot(std::string source) : source_(std::move(source)) {}

    // Fills `out` (ids are the prototype's own, which connect the references inside the tree)
    // and `outside` (what references leave the tree for). False when a component's type is not
    // registered by name or the prototype is destroyed; see Errors().
    bool Take(GameObject& prototype, ObjectNode& out, OutsideTargets& outside);

    const std::vector<std::string>& Errors() const { return errors_; }

private:
    void CollectIds(const GameObject& object);
    void Snapshot(GameObject& object, const std::string& parentPath, ObjectNode& out);

    std::string source_;
    std::unordered_set<int> treeIds_;
    std::unordered_map<int, Object*> targets_;  // every object a reference of the tree names
    std::vector<std::string> errors_;
};

}  // namespace engine
