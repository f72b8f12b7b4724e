/*
 * Starts a jump tween on a coin's transform and tells the caller how it ended. The two entry
 * points build different tweens, then share one helper that hooks completion and kill, so arrival
 * and loss are told apart the same way for fixed and moving targets.
 */
#include "game/coins/CoinFlight.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/TweenExtensions.h"

namespace magicshop {

namespace {
void Finish(const std::shared_ptr<engine::Tween>& flight, std::function<void()> landed,
            std::function<void()> lost) {
    // Shared by both hooks: completion sets it before running the landed callback, so a kill that
    // follows completion is not reported as a loss too.
    auto arrived = std::make_shared<bool>(false);
    flight->OnComplete([arrived, landed = std::move(landed)] {
        *arrived = true;
        if (landed) landed();
    });
    flight->OnKill([arrived, lost = std::move(lost)] {
        if (!*arrived && lost) lost();
    });
}
}  // namespace

bool CoinFlight::JumpTo(const CoinData& coin, engine::Vector3 endValue, float duration,
                        std::function<void()> landed, std::function<void()> lost) {
    engine::Transform* transform = coin.CoinTransform();
    if (transform == nullptr) return false;
    std::shared_ptr<engine::Tweener> flight =
        engine::Tweens::Jump(*transform, endValue, JumpPower, NumJumps, duration, false);
    // Destroying the coin's object in mid-air kills the tween, which is how the lost callback gets
    // to run.
    flight->SetLink(transform->gameObject(), engine::LinkBehaviour::KillOnDestroy);
    Finish(flight, std::move(landed), std::move(lost));
    return true;
}

bool CoinFlight::JumpToDynamic(const CoinData& coin, engine::Transform& endValueTransform, float duration,
                               std::function<void()> landed, std::function<void()> lost) {
    engine::Transform* transform = coin.CoinTransform();
    if (transform == nullptr) return false;
    std::shared_ptr<engine::Sequence> flight =
        TweenExtensions::DOJumpDynamic(*transform, endValueTransform, JumpPower, NumJumps, duration);
    Finish(flight, std::move(landed), std::move(lost));
    return true;
}

}  // namespace magicshop
