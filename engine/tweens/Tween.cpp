/*
 * Holds the settings, clock and life cycle that single tweens and sequences share. GotoElapsed
 * moves a tween: it starts it once the delay has passed, turns elapsed seconds into a loop and a
 * time through PositionAt, lets the subclass render the step and then runs the callbacks. A
 * callback may kill the tween, so killed_ is tested again after each one. Killing and dropping the
 * callbacks are separate steps: KillNow marks the tween dead at once, while Kill calls
 * ReleaseClosures only when Depth() is back at zero.
 */
#include "engine/tweens/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// One counter per thread, shared by all tweens, so a Kill made from another tween's OnKill
// callback sees that tween code is still running.
int& Tween::Depth() {
    thread_local int depth = 0;
    return depth;
}

Tween::Tween(Ease ease) : ease_(ease) {}

Tween::~Tween() = default;

// ---- Settings ------------------------------------------------------------------------------------

std::shared_ptr<Tween> Tween::SetEase(Ease ease) {
    if (!killed_) ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    // Locked after the start because the played time is elapsed_ minus delay_; a new delay would
    // make a running tween jump.
    if (!killed_ && !started_) delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(int loops, LoopType loopType) {
    if (!killed_) {
        loops_ = loops < 0 ? -1 : std::max(1, loops);
        loopType_ = loopType;
    }
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetRelative(bool relative) {
    if (!killed_ && !started_) relative_ = relative;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool useUnscaledTime) {
    if (!killed_) unscaled_ = useUnscaledTime;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLink(GameObject* object, LinkBehaviour behaviour) {
    if (!killed_ && !nested_) {
        // A separate flag is needed because an empty link_ can also mean that the linked object
        // was destroyed, which must kill the tween rather than free it from the link.
        hasLink_ = object != nullptr;
        link_.Reset(object);
        linkBehaviour_ = behaviour;
    }
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetTarget(const void* target) {
    if (!killed_) target_ = target;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStart(Action action) {
    if (!killed_) onStart_ = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnUpdate(Action action) {
    if (!killed_) onUpdate_ = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStepComplete(Action action) {
    if (!killed_) onStepComplete_ = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnComplete(Action action) {
    if (!killed_) onComplete_ = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnKill(Action action) {
    if (!killed_) onKill_ = std::move(action);
    return shared_from_this();
}

void Tween::BindTargetObject(Object* object, const void* target) {
    hasTargetObject_ = object != nullptr;
    targetObject_.Reset(object);
    target_ = target;
}

// ---- Control -------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // Kill from an action run while this tween is already being killed (its OnUpdate, say, as
    // it jumps to the end) is the same request again.
    if (killed_ || killing_) return;
    if (nested_) {
        Log::Warning("A tween inside a sequence cannot be killed on its own; kill its sequence.");
        return;
    }
    {
        RunningScope running;
        killing_ = true;
        try {
            if (complete) {
                // A tween that loops for ever completes at the end of the loop it is in.
                if (loops_ < 0) loops_ = static_cast<int>(std::min<std::int64_t>(current_.loop + 1, 1 << 30));
                GotoElapsed(FullDuration(), false);  // completing kills it
            }
            // Returns at once if completing has already killed the tween, so OnKill does not run
            // twice.
            KillNow();
        } catch (const std::exception& e) {
            Log::Error(std::string("A tween action failed: ") + e.what());
            // The exception ends here and does not reach the caller of Kill. The flag is set
            // directly so that no further callback runs from the handler.
            killed_ = true;
        } catch (...) {
            Log::Error("A tween action failed with an unknown exception.");
            killed_ = true;
        }
    }
    // The block above has closed, so this call no longer counts in Depth(). A value above zero
    // means an outer tween call is still on the stack, perhaps inside one of the callbacks that
    // would be destroyed here.
    if (Depth() == 0) ReleaseClosures();
}

void Tween::Pause() {
    if (!nested_) paused_ = true;
}

void Tween::Play() {
    if (!nested_) paused_ = false;
}

bool Tween::IsPlaying() const {
    if (killed_ || paused_ || complete_) return false;
    if (!hasLink_) return true;
    GameObject* object = link_.Get();
    return object && (linkBehaviour_ != LinkBehaviour::PauseWhileInactive || object->ActiveInHierarchy());
}

void Tween::KillNow() {
    if (killed_) return;
    // Set before any callback runs, so that a kill requested from one of them returns at once.
    // Nested tweens run their OnKill before this one does.
    killed_ = true;
    KillChildren();
    Invoke(onKill_);
}

void Tween::ReleaseClosures() {
    if (released_) return;
    released_ = true;
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

bool Tween::CheckLink() {
    if (!hasLink_) return true;
    GameObject* object = link_.Get();
    if (object == nullptr) {
        KillNow();
        return false;
    }
    return linkBehaviour_ != LinkBehaviour::PauseWhileInactive || object->ActiveInHierarchy();
}

bool Tween::TargetLost() const {
    return hasTargetObject_ && !targetObject_.IsAlive();
}

// ---- Time ----------------------------------------------------------------------------------------

double Tween::FullDuration() const {
    // Endless loops are stored as -1, which the sum below would turn into a negative length.
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + LoopDuration() * loops_;
}

// The final moment belongs to the last loop, not to one after it. With 3 loops of 2 seconds, 5
// seconds played is loop 2 at time 1, and 6 seconds is loop 2 at time 2, complete.
Tween::Position Tween::PositionAt(double played) const {
    double d = LoopDuration();
    std::int64_t lastLoop = loops_ > 0 ? loops_ - 1 : 0;
    if (d <= 0) return {lastLoop, 0, true};  // zero length: done at once, whatever the loops
    if (loops_ > 0 && played >= d * loops_) return {lastLoop, d, true};
    double loop = std::floor(played / d);
    double time = played - loop * d;
    if (time >= d) {  // rounding at a loop boundary
        loop += 1;
        time = 0;
    }
    // The division can round up to the loop count even though the product test above did not see
    // the end.
    if (loops_ > 0 && loop > static_cast<double>(lastLoop)) return {lastLoop, d, true};
    return {static_cast<std::int64_t>(loop), std::max(0.0, time), false};
}

// A complete position still names the last loop's index, so the full count is returned instead: of
// 3 loops, the third counts 2 while it plays and 3 when done.
std::int64_t Tween::CompletedSteps(const Position& p) const {
    return p.complete ? loops_ : p.loop;
}

float Tween::LoopFraction(const Position& p) const {
    double d = LoopDuration();
    double f = p.complete || d <= 0 ? 1.0 : std::clamp(p.time / d, 0.0, 1.0);
    // Applies to a complete position too: a yoyo of 2 loops ends in loop 1 with fraction 0, back
    // at its start value.
    if (loopType_ == LoopType::Yoyo && p.loop % 2 == 1) f = 1.0 - f;
    return static_cast<float>(f);
}

void Tween::GotoElapsed(double elapsed, bool silent) {
    if (killed_) return;
    if (TargetLost()) {
        // What it changes is gone: a tween on its own dies; inside a sequence it stays still.
        if (!nested_) KillNow();
        return;
    }
    elapsed_ = elapsed;
    if (!started_) {
        // The elapsed time is already stored, so the delay keeps adding up across calls. A silent
        // move never starts a tween.
        if (silent || elapsed < delay_) return;
        started_ = true;
        Startup();
        if (killed_) return;
        Invoke(onStart_);
        if (killed_) return;
    }
    Position from = current_;
    // Compared with the same sum as FullDuration, so that a parent sequence handing over a
    // child's full length always finishes the child, whatever the rounding of delay + loops.
    Position to = loops_ > 0 && elapsed >= FullDuration()
                      ? PositionAt(std::numeric_limits<double>::infinity())
                      : PositionAt(std::max(0.0, elapsed - delay_));
    // Updated before Render so that callbacks asking for progress get the new position.
    current_ = to;
    Render(from, to, silent);
    if (killed_) return;
    // OnComplete runs only on the change from unfinished to finished. A nested tween that is
    // rewound reads unfinished again and can complete once more.
    bool wasComplete = complete_;
    complete_ = to.complete;
    // Silent moves leave only after position and completion are recorded, so the next move starts
    // from the right place.
    if (silent) return;
    Invoke(onUpdate_);
    if (killed_) return;
    // Runs once for each loop finished in this move: from loop 0 to loop 3 gives 3 runs. A
    // backward move gives a count of zero or less and runs nothing.
    for (std::int64_t steps = CompletedSteps(to) - CompletedSteps(from); steps > 0; --steps) {
        Invoke(onStepComplete_);
        if (killed_) return;
    }
    if (to.complete && !wasComplete) {
        Invoke(onComplete_);
        if (killed_) return;
        if (!nested_) KillNow();
    }
}

// ---- Queries -------------------------------------------------------------------------------------

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (!started_) return 0;
    if (current_.complete) return 1;
    double d = LoopDuration();
    if (d <= 0) return 1;
    // With 4 loops of 2 seconds, loop 1 at time 1 gives 3 / 8 = 0.375 here, and 0.5 for the
    // current loop alone.
    if (includeLoops && loops_ > 0)
        return static_cast<float>((static_cast<double>(current_.loop) * d + current_.time) / (d * loops_));
    return static_cast<float>(current_.time / d);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!started_) return 0;
    double d = LoopDuration();
    double inLoop = current_.complete ? d : current_.time;
    if (!includeLoops) return static_cast<float>(inLoop);
    return static_cast<float>(static_cast<double>(current_.loop) * d + inLoop);
}

float Tween::Duration(bool includeLoops) const {
    double d = LoopDuration();
    if (!includeLoops) return static_cast<float>(d);
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(d * loops_);
}

int Tween::CompletedLoops() const {
    return static_cast<int>(CompletedSteps(current_));
}

}  // namespace engine
