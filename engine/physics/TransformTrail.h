#pragma once
// Engine-internal: what the physics world last read of a transform and its parents.
#include <cstdint>
#include <vector>

#include "engine/scene/Transform.h"

namespace engine::physics_detail {

// The versions of a transform and of each of its parents, up to the root, when the world last
// read its pose. While they are all the same, the transform's world pose and scale are too: every
// change of a transform moves its version on, and a change of parent anywhere up the chain moves
// on the version of the transform that took the new parent, which is still in the chain at the
// same place. The stored pointers are only compared, never followed.
class TransformTrail {
public:
    bool Matches(const Transform& transform) const {
        size_t i = 0;
        for (const Transform* t = &transform; t != nullptr; t = t->Parent(), ++i)
            if (i >= links_.size() || links_[i].transform != t || links_[i].version != t->Version()) return false;
        return i == links_.size();
    }
    void Record(const Transform& transform) {
        links_.clear();
        for (const Transform* t = &transform; t != nullptr; t = t->Parent()) links_.push_back({t, t->Version()});
    }
    void Forget() { links_.clear(); }
    // The transform itself was changed from version `before` to `after` by the world, to what the
    // world already knows: a trail that matched before still does.
    void Advance(const Transform& transform, std::uint64_t before, std::uint64_t after) {
        if (!links_.empty() && links_[0].transform == &transform && links_[0].version == before)
            links_[0].version = after;
    }

private:
    struct Link {
        const Transform* transform;
        std::uint64_t version;
    };
    std::vector<Link> links_;
};

}  // namespace engine::physics_detail
