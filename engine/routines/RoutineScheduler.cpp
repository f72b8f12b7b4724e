#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void RoutinePromiseBase::unhandled_exception() noexcept {
    // A failing routine is reported and ends; it never throws into the frame loop.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception.");
    }
    if (state) state->stopped = true;
}

namespace detail {
void SetWait(RoutineState* state, RoutineState::Wait wait, double seconds, std::function<bool()> predicate) {
    if (!state) return;
    const FrameTime& t = state->scene->GetTime();
    state->wait = wait;
    // Waits begun between frames may end on the next frame; those begun during a frame, not on it.
    state->waitFrame = t.inFrame ? t.frameCount : t.frameCount - 1;
    state->predicate = std::move(predicate);
    if (wait == RoutineState::Wait::ScaledSeconds) state->until = t.time + seconds;
    if (wait == RoutineState::Wait::RealSeconds) state->until = t.realtimeSinceStartup + seconds;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) return {};
    if (host.IsDestroyed() || !host.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '" + host.GetGameObject().Name() +
                     "' is inactive.");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    auto handle = routine.Release();
    state->scene = &scene_;
    state->host = &host;
    state->root = handle;
    state->leaf = handle;
    state->id = nextId_++;
    handle.promise().state = state.get();
    routines_.push_back(state);
    ++perHost_[&host];
    RoutineHandle result(state);
    Resume(*state);  // runs up to its first wait
    return result;
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.wait = RoutineState::Wait::None;
    s.predicate = nullptr;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.finished || s.stopped) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    s.stopped = s.stopped || !s.finished;
    if (s.running) return;  // the routine is stopping itself: destroyed once it has suspended
    if (s.root) {
        auto root = std::exchange(s.root, {});
        s.leaf = {};
        root.destroy();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.State();
    if (!s || s->finished || s->stopped) return;
    s->stopped = true;
    Finish(*s);
}

void RoutineScheduler::StopAllOf(const Component& host) {
    if (!perHost_.contains(&host)) return;
    // The host's routines first: destroying a frame may run destructors that start or stop
    // further routines.
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (const auto& s : routines_)
        if (s->host == &host) mine.push_back(s);
    for (auto& s : mine)
        if (!s->finished && !s->stopped) {
            s->stopped = true;
            Finish(*s);
        }
}

void RoutineScheduler::StopAll() {
    auto snapshot = routines_;
    for (auto& s : snapshot)
        if (!s->finished && !s->stopped) {
            s->stopped = true;
            Finish(*s);
        }
    routines_.clear();
    perHost_.clear();
}

void RoutineScheduler::Forget(const RoutineState& s) {
    auto it = perHost_.find(s.host);
    if (it != perHost_.end() && --it->second == 0) perHost_.erase(it);
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    const FrameTime& t = scene_.GetTime();
    if (t.frameCount <= s.waitFrame) return false;  // never resumed on the frame it started waiting
    switch (s.wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::NextFrame: return true;
        case RoutineState::Wait::ScaledSeconds: return t.time >= s.until - 1e-9;
        case RoutineState::Wait::RealSeconds: return t.realtimeSinceStartup >= s.until - 1e-9;
        case RoutineState::Wait::Until: return !s.predicate || s.predicate();
    }
    return true;
}

void RoutineScheduler::Tick() {
    // Routines started during this tick wait for the next one: iterate a fixed count.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped || !s->root) continue;
        if (s->host->IsDestroyed()) {
            // Destroyed earlier this frame: its teardown at the end of the frame would stop it,
            // but it must not run again meanwhile.
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (Ready(*s)) Resume(*s);
    }
    std::erase_if(routines_, [this](const std::shared_ptr<RoutineState>& s) {
        const bool over = (s->finished || s->stopped) && !s->root;
        if (over) Forget(*s);
        return over;
    });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return !s->finished && !s->stopped;
    }));
}

}  // namespace engine
