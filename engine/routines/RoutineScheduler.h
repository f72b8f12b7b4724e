#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/routines/Routine.h"

namespace engine {

// Runs the timed routines of one scene. Scene::Step calls Tick once a frame, after the
// components' Update. A routine runs at once when started, up to its first wait.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component& host);
    void StopAll();
    void Tick();
    size_t RunningCount() const;

private:
    bool Ready(const RoutineState& s) const;
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    void Forget(const RoutineState& s);

    Scene& scene_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // Entries of routines_ per host. Every deactivated component asks StopAllOf, and most
    // (pooled items, coins) never ran a routine: they are answered without walking the list, so
    // returning n objects to the pool while r routines run costs n, not n x r.
    std::unordered_map<const Component*, std::uint32_t> perHost_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
