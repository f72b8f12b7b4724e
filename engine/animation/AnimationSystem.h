#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace engine {

class Animator;

// Evaluates the scene's enabled animators once a frame with the scaled delta, in the systems'
// Update phase (after the components' Update, the routines and the tweens). Animators join when
// they are enabled and leave when disabled; animators enabled before the system was added join
// at its first update. Without this system in the scene, animators stand still.
class AnimationSystem final : public SceneSystem {
public:
    void Update(Scene& scene, float deltaTime) override;

    // Animators evaluated each frame.
    size_t AnimatorCount() const { return count_; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Compact();

    std::vector<Animator*> animators_;  // in the order they joined; removed ones are null until compacted
    size_t count_ = 0;
    bool adopted_ = false;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine
