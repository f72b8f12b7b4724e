#include "engine/tweens/TweenManager.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/tweens/Tween.h"

namespace engine {

// An action, getter or setter that throws ends its tween and is reported; nothing is thrown into
// the frame loop.
template <typename F>
void TweenManager::Guarded(Tween& tween, F&& run) {
    try {
        run();
        return;
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween action failed: ") + e.what());
    } catch (...) {
        Log::Error("A tween action failed with an unknown exception.");
    }
    tween.killed_ = true;  // no more actions: one of them just failed
}

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Nothing runs any more: drop every action (they may hold handles of each other).
    for (auto& t : tweens_) {
        t->killed_ = true;
        t->ReleaseClosures();
    }
    for (auto& t : added_) {
        t->killed_ = true;
        t->ReleaseClosures();
    }
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    added_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    {
        Tween::RunningScope running;
        for (auto& t : added_) tweens_.push_back(std::move(t));
        added_.clear();
        // Tweens added from here on wait in added_ for the next frame.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            Tween& t = *tweens_[i];
            if (t.killed_ || t.nested_ || t.paused_) continue;
            double dt = t.unscaled_ ? unscaledDeltaTime : deltaTime;
            Guarded(t, [&] {
                if (t.CheckLink()) t.Advance(dt);
            });
        }
    }
    Tidy();
}

void TweenManager::Tidy() {
    // Only when no tween code runs (this may be called from inside an action): killed tweens let
    // go of their actions here, and tweens now inside a sequence belong to it.
    if (Tween::Depth() != 0) return;
    auto drop = [](const std::shared_ptr<Tween>& t) {
        if (t->nested_) return true;
        if (!t->killed_) return false;
        t->ReleaseClosures();
        return true;
    };
    std::erase_if(tweens_, drop);
    std::erase_if(added_, drop);
}

void TweenManager::KillAll(bool complete) {
    {
        Tween::RunningScope running;
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            Tween& t = *tweens_[i];
            if (!t.nested_) Guarded(t, [&] { t.Kill(complete); });
        }
        const size_t addedCount = added_.size();
        for (size_t i = 0; i < addedCount; ++i) {
            Tween& t = *added_[i];
            if (!t.nested_) Guarded(t, [&] { t.Kill(complete); });
        }
    }
    Tidy();
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    int killed = 0;
    {
        Tween::RunningScope running;
        for (auto* list : {&tweens_, &added_}) {
            const size_t count = list->size();
            for (size_t i = 0; i < count; ++i) {
                Tween& t = *(*list)[i];
                if (t.nested_ || t.killed_ || t.target_ != target) continue;
                Guarded(t, [&] { t.Kill(complete); });
                ++killed;
            }
        }
    }
    Tidy();
    return killed;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (!t->killed_ && !t->nested_) ++n;
    for (const auto& t : added_)
        if (!t->killed_ && !t->nested_) ++n;
    return n;
}

}  // namespace engine
