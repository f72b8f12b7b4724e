#pragma once
#include <memory>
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

    Scene& scene_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
