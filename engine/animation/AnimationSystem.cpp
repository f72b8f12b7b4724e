/*
 * Keeps the list of running animators and steps them in joining order. Add and Remove maintain the
 * list, and each animator stores its own slot index, so removal needs no search.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"

namespace engine {

void AnimationSystem::Update(Scene& scene, float deltaTime) {
    if (!adopted_) {
        adopted_ = true;
        for (Animator* animator : scene.FindObjectsOfType<Animator>())
            if (animator->IsActiveAndEnabled()) Add(*animator);
    }
    iterating_ = true;
    // By index: evaluating one animator may enable or disable others.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* animator = animators_[i]) animator->Evaluate(deltaTime);
    iterating_ = false;
    if (holes_) Compact();
}

void AnimationSystem::Add(Animator& animator) {
    if (animator.system_ != nullptr) return;
    animator.system_ = this;
    animator.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
    ++count_;
}

// During an update the slot is just emptied, because moving entries would make the running loop
// skip an animator; Update compacts afterwards.
void AnimationSystem::Remove(Animator& animator) {
    if (animator.system_ != this) return;
    animators_[static_cast<size_t>(animator.systemIndex_)] = nullptr;
    animator.system_ = nullptr;
    animator.systemIndex_ = -1;
    --count_;
    holes_ = true;
    if (!iterating_) Compact();
}

// Closes the gaps without changing the order: [A, null, C] becomes [A, C], and C's index drops
// from 2 to 1.
void AnimationSystem::Compact() {
    size_t kept = 0;
    for (Animator* animator : animators_) {
        if (animator == nullptr) continue;
        animator->systemIndex_ = static_cast<int>(kept);
        animators_[kept++] = animator;
    }
    animators_.resize(kept);
    holes_ = false;
}

}  // namespace engine
