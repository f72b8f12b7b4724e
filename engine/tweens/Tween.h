#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/tweens/Ease.h"
#include "engine/tweens/TweenTypes.h"

namespace engine {

class GameObject;
class Sequence;
class TweenManager;

// Something that changes over time: one value (Tweener) or a timeline of tweens and actions
// (Sequence). Tweens are shared objects made by the functions in Tweens.h, which hand them to a
// scene's TweenManager; the manager advances them once a frame and lets go of them once they are
// killed. A tween kills itself when it completes.
//
// Life of a tween:
//   waiting   its delay runs (nothing changes yet);
//   started   the start values are read (relative end values are fixed from them), OnStart runs;
//   playing   every frame the values are set for the elapsed time, then OnUpdate runs, then
//             OnStepComplete once for every loop finished in that frame, then OnComplete when the
//             last loop has finished. Large frame times jump across loops exactly;
//   killed    OnKill runs; the tween stops for good and drops its actions (so that actions which
//             hold the tween's own handle do not keep it alive).
//
// Setters return the tween, so that they chain:
//   Tweens::Move(transform, target, 0.5f)->SetEase(Ease::OutQuad)->OnComplete([] { ... });
// Configure a tween in the frame it is made: changes to delay, loops or relative mode after it
// started have no effect on what it already did. Setters on a killed tween do nothing.
//
// Tweens inside a sequence are driven by the sequence: they are not advanced by the manager, and
// Kill, Pause, Play, SetLink and SetUpdate on them are ignored (use the sequence's instead).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Action = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    std::shared_ptr<Tween> SetEase(Ease ease);
    std::shared_ptr<Tween> SetDelay(float seconds);
    // loops: the number of times it plays, -1 for ever (0 counts as 1).
    std::shared_ptr<Tween> SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Relative: the end value is an offset from the start value read when the tween starts.
    // A sequence only records the flag (for code that builds on it).
    std::shared_ptr<Tween> SetRelative(bool relative = true);
    // Real (unscaled) frame time instead of game time.
    std::shared_ptr<Tween> SetUpdate(bool useUnscaledTime);
    // The tween dies with `object` (killed without completing when it is destroyed) and, with
    // PauseWhileInactive, waits while the object is inactive. A null object removes the link.
    std::shared_ptr<Tween> SetLink(GameObject* object,
                                   LinkBehaviour behaviour = LinkBehaviour::PauseWhileInactive);
    // Any address naming what the tween animates, for Tweens::Kill(target). Transform and image
    // tweens name their transform or image.
    std::shared_ptr<Tween> SetTarget(const void* target);

    std::shared_ptr<Tween> OnStart(Action action);
    std::shared_ptr<Tween> OnUpdate(Action action);
    std::shared_ptr<Tween> OnStepComplete(Action action);
    std::shared_ptr<Tween> OnComplete(Action action);
    std::shared_ptr<Tween> OnKill(Action action);

    // Stops the tween for good. With `complete`, it first jumps to its end (starting it if it
    // had not started) and runs its actions up to OnComplete; a tween that loops for ever ends
    // at the end of its current loop. OnKill runs last.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool IsActive() const { return !killed_; }
    // The last loop has finished (a nested tween reads false again when its sequence rewinds it).
    bool IsComplete() const { return complete_; }
    // Active, not paused, not finished and not held by an inactive linked object.
    bool IsPlaying() const;
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }

    // The elapsed part of the tween, 0 to 1, its delay not counted: of all loops, or of the
    // current loop only. A tween that loops for ever reports its current loop either way.
    float ElapsedPercentage(bool includeLoops = true) const;
    // Seconds played (without the delay), and the length of one loop or of all (infinite for a
    // tween that loops for ever).
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    Ease GetEase() const { return ease_; }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    bool IsRelative() const { return relative_; }
    bool UsesUnscaledTime() const { return unscaled_; }
    const void* Target() const { return target_; }

protected:
    explicit Tween(Ease ease);

    // Where a tween stands: the loop it is in and the seconds played in that loop.
    struct Position {
        std::int64_t loop = 0;
        double time = 0;
        bool complete = false;
    };

    // Reads the start values; called once, when the tween first starts.
    virtual void Startup() = 0;
    // Sets the animated values for `to`, coming from `from`. Silent moves (a sequence rewinding
    // its children) run no actions.
    virtual void Render(const Position& from, const Position& to, bool silent) = 0;
    // Seconds of one loop.
    virtual double LoopDuration() const = 0;
    // Drops every action, getter and setter. Never called while one of them runs.
    virtual void ReleaseClosures();
    // Kills nested tweens along with this one.
    virtual void KillChildren() {}

    // The engine object the tween changes: once it is destroyed the tween stops (a tween on its
    // own is killed, a nested one leaves the object alone). `target` becomes the tween's Target().
    void BindTargetObject(Object* object, const void* target);
    // The fraction within the current loop, 0 to 1, played backwards on the odd loops of a yoyo.
    float LoopFraction(const Position& p) const;
    bool Killed() const { return killed_; }
    const Position& Current() const { return current_; }

private:
    friend class Sequence;
    friend class TweenManager;

    // Counts the tween code running on this thread (manager updates, kills, actions). Actions are
    // only dropped when none runs, so that no action is destroyed while it executes.
    struct RunningScope {
        RunningScope() { ++Depth(); }
        ~RunningScope() { --Depth(); }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;
    };
    static int& Depth();

    // Moves the tween to `elapsed` seconds (its delay included) and runs what that calls for.
    void GotoElapsed(double elapsed, bool silent);
    void Advance(double deltaSeconds) { GotoElapsed(elapsed_ + deltaSeconds, false); }
    Position PositionAt(double played) const;
    std::int64_t CompletedSteps(const Position& p) const;
    double FullDuration() const;  // delay and every loop; infinite when it loops for ever
    bool TargetLost() const;
    // Linked object destroyed (kill) or inactive (wait)? Returns false when the tween must not move.
    bool CheckLink();
    void KillNow();
    void Invoke(const Action& action) {
        if (action) action();
    }

    Ease ease_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool unscaled_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool killing_ = false;
    bool released_ = false;
    bool nested_ = false;
    bool hasLink_ = false;
    bool hasTargetObject_ = false;
    LinkBehaviour linkBehaviour_ = LinkBehaviour::PauseWhileInactive;
    double elapsed_ = 0;  // delay included
    Position current_;
    Ref<GameObject> link_;
    Ref<Object> targetObject_;
    const void* target_ = nullptr;
    Sequence* parent_ = nullptr;
    Action onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// Gives the chained setters the concrete type back, so that a sequence stays a sequence:
//   Tweens::Sequence()->SetLoops(-1)->Append(...)
template <typename Self>
class TweenOf : public Tween {
public:
    std::shared_ptr<Self> SetEase(Ease ease) { return Same(Tween::SetEase(ease)); }
    std::shared_ptr<Self> SetDelay(float seconds) { return Same(Tween::SetDelay(seconds)); }
    std::shared_ptr<Self> SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        return Same(Tween::SetLoops(loops, loopType));
    }
    std::shared_ptr<Self> SetRelative(bool relative = true) { return Same(Tween::SetRelative(relative)); }
    std::shared_ptr<Self> SetUpdate(bool useUnscaledTime) { return Same(Tween::SetUpdate(useUnscaledTime)); }
    std::shared_ptr<Self> SetLink(GameObject* object,
                                  LinkBehaviour behaviour = LinkBehaviour::PauseWhileInactive) {
        return Same(Tween::SetLink(object, behaviour));
    }
    std::shared_ptr<Self> SetTarget(const void* target) { return Same(Tween::SetTarget(target)); }
    std::shared_ptr<Self> OnStart(Action action) { return Same(Tween::OnStart(std::move(action))); }
    std::shared_ptr<Self> OnUpdate(Action action) { return Same(Tween::OnUpdate(std::move(action))); }
    std::shared_ptr<Self> OnStepComplete(Action action) {
        return Same(Tween::OnStepComplete(std::move(action)));
    }
    std::shared_ptr<Self> OnComplete(Action action) { return Same(Tween::OnComplete(std::move(action))); }
    std::shared_ptr<Self> OnKill(Action action) { return Same(Tween::OnKill(std::move(action))); }

protected:
    using Tween::Tween;
    std::shared_ptr<Self> SharedSelf() { return std::static_pointer_cast<Self>(shared_from_this()); }

private:
    static std::shared_ptr<Self> Same(std::shared_ptr<Tween> t) {
        return std::static_pointer_cast<Self>(std::move(t));
    }
};

}  // namespace engine
