#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Tween;

// Runs every tween of a scene; Scene::Step calls Update once a frame after the routines.
//
// Each frame every tween on its own (not inside a sequence) that is active, not paused and not
// held by an inactive linked object moves on by the frame's game time, or real time for tweens
// set to unscaled time; one whose linked object was destroyed is killed first.
//
// Tweens made before Update in a frame (in components' Update, routines, trigger notifications)
// take that frame's time in the same Update. Tweens made during Update (by tween actions) start
// moving in the next frame. Actions may kill or make any tweens, this one included: a killed tween
// stops at once, and the lists are only tidied after the frame's pass, so nothing is skipped or
// visited twice. The lists keep their memory between frames: a steady number of tweens allocates
// nothing per frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float deltaTime, float unscaledDeltaTime);
    void Add(std::shared_ptr<Tween> tween);
    // Kills every tween; with `complete`, each first jumps to its end and runs its actions.
    // Tweens made by those actions are left running.
    void KillAll(bool complete = false);
    // Kills the tweens whose target (Tween::Target) is `target`; returns how many.
    int KillTweensOf(const void* target, bool complete = false);
    // Tweens on their own that are still active (those inside sequences are not counted).
    size_t ActiveCount() const;

private:
    void Tidy();
    template <typename F>
    static void Guarded(Tween& tween, F&& run);

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;
};

}  // namespace engine
