#pragma once
#include <memory>

#include "engine/routines/Routine.h"

namespace magicshop {

// The asynchronous result of a registry lookup that retries once per frame: not completed while
// it waits, then completed with true (found, callback called) or false (failed or timed out).
class RegistrySearch {
public:
    struct State {
        bool completed = false;
        bool result = false;
    };

    RegistrySearch() : state_(std::make_shared<State>()) {}
    explicit RegistrySearch(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static RegistrySearch Completed(bool result) {
        auto state = std::make_shared<State>();
        state->completed = true;
        state->result = result;
        return RegistrySearch(std::move(state));
    }

    bool IsCompleted() const { return state_->completed; }
    // False until completed.
    bool Result() const { return state_->completed && state_->result; }

    // For timed routines: `bool found = co_await search.Wait();` resumes once the search is over.
    // The routine keeps the search's state, not this handle.
    engine::RoutineOf<bool> Wait() const { return WaitFor(state_); }

private:
    static engine::RoutineOf<bool> WaitFor(std::shared_ptr<State> state) {
        if (!state->completed) {
            // A named awaiter: GCC 12 destroys a temporary holding captures twice when it is
            // made inside the co_await expression itself.
            auto finished = engine::WaitUntil([state] { return state->completed; });
            co_await finished;
        }
        co_return state->result;
    }

    std::shared_ptr<State> state_;
};

}  // namespace magicshop
