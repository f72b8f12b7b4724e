/*
 * Retries pending lookups once per frame and publishes each outcome through a state object shared
 * with the result handles. Update steps the searches, Step completes one or leaves it for the next
 * frame, and completed ones are erased after the pass.
 */
#include "core/registry/RegistrySearchSystem.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace magicshop {

PendingRegistrySearch::PendingRegistrySearch(TypeId lookedUp, ObjectSlot caller,
                                             std::weak_ptr<const void> registryAlive,
                                             std::function<bool()> attempt, float searchTime)
    : lookedUp_(lookedUp),
      caller_(std::move(caller)),
      registryAlive_(std::move(registryAlive)),
      attempt_(std::move(attempt)),
      searchTime_(searchTime),
      state_(std::make_shared<RegistrySearch::State>()) {}

void PendingRegistrySearch::Complete(bool result) {
    state_->completed = true;
    state_->result = result;
    attempt_ = nullptr;  // drops the callback and what it holds
}

bool PendingRegistrySearch::Step(float frameDelta) {
    if (state_->completed) return true;
    if (registryAlive_.expired() || (caller_.IsEngineObject() && !caller_.IsAlive())) {
        Complete(false);
        return true;
    }
    // The limit is tested before this frame's time is added: with searchTime 1 and frames of 0.6,
    // attempts run at 0.6 and 1.2, and the third step times out.
    if (elapsed_ > searchTime_) {
        engine::Log::Warning(engine::FormatMessage(kTimedOut, {lookedUp_.FullName()}));
        Complete(false);
        return true;
    }
    elapsed_ += frameDelta;
    if (attempt_()) {
        Complete(true);
        return true;
    }
    return false;
}

void RegistrySearchSystem::Update(engine::Scene& scene, float deltaTime) {
    // Searches started by a callback during this pass made their first attempt already; they
    // make their next one on the next frame.
    const size_t count = searches_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer and the index stay valid when a callback adds a search and the vector
        // reallocates.
        std::shared_ptr<PendingRegistrySearch> search = searches_[i];
        search->Step(deltaTime);
    }
    std::erase_if(searches_, [](const std::shared_ptr<PendingRegistrySearch>& s) { return s->IsOver(); });
}

}  // namespace magicshop
