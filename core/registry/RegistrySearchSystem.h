#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/registry/ObjectSlot.h"
#include "core/registry/RegistrySearch.h"
#include "core/registry/TypeId.h"
#include "engine/scene/SceneSystem.h"

namespace magicshop {

// One lookup that retries once per frame until it succeeds or its time is up.
class PendingRegistrySearch {
public:
    // `attempt` runs the lookup (without logging) and calls the caller's callback on success.
    // The search ends quietly when the registry it belongs to (`registryAlive`) is gone, or when
    // the caller was an engine object that has since been destroyed (its callback would reach a
    // dead object).
    PendingRegistrySearch(TypeId lookedUp, ObjectSlot caller, std::weak_ptr<const void> registryAlive,
                          std::function<bool()> attempt, float searchTime);

    // One attempt after `frameDelta` seconds of game time; true once the search is over.
    bool Step(float frameDelta);
    bool IsOver() const { return state_->completed; }
    RegistrySearch Result() const { return RegistrySearch(state_); }
    void Complete(bool result);

    static constexpr const char* kTimedOut = "Search term timed out for ({0}).";

private:
    TypeId lookedUp_;
    ObjectSlot caller_;
    std::weak_ptr<const void> registryAlive_;
    std::function<bool()> attempt_;
    float searchTime_;
    float elapsed_ = 0;
    std::shared_ptr<RegistrySearch::State> state_;
};

// Runs the registry's pending lookups once per frame (after the components' Update, routines and
// tweens). Added to a scene on its first waiting lookup.
class RegistrySearchSystem final : public engine::SceneSystem {
public:
    void Add(std::shared_ptr<PendingRegistrySearch> search) { searches_.push_back(std::move(search)); }
    size_t PendingCount() const { return searches_.size(); }
    void Update(engine::Scene& scene, float deltaTime) override;

private:
    std::vector<std::shared_ptr<PendingRegistrySearch>> searches_;
};

}  // namespace magicshop
