#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/customers/INpcState.h"
#include "game/customers/ITransactionActor.h"
#include "game/customers/NpcAnimatorEvents.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// A customer walking to a point. The walk is checked 0.5 s after it starts and then every
// 0.25 s: it ends when the agent is within 0.1 of the end of its path or has moved 0.05 or less
// since the last check. A customer that stopped out of reach of its point (a blocked path) is
// sent again; once it has been stuck out of reach for maxStuckSeconds it is put on the point with
// one warning, so no customer waits for ever out of reach of a shelf or the queue.
//
// Only the latest walk of a customer completes: a newer walk (the queue moving up before the
// customer arrived) ends the check of the older one.
class MoveNpcState : public INpcState {
public:
    using CompleteAction = std::function<void()>;

    // Followed by the customer's name.
    static constexpr std::string_view WarpedToPoint =
        "A customer could not reach its point and was put there: ";
    // How far from its point a stopped customer still counts as there.
    static constexpr float reachDistance = 0.75f;
    static constexpr float maxStuckSeconds = 2.0f;

    explicit MoveNpcState(std::shared_ptr<int> serial) : moveSerial(std::move(serial)) {}

    virtual void Run(const ResourceType& resourceType, CompleteAction onCompleteAction);
    virtual void CompleteState();

    void Setup(engine::NavMeshAgent* agent, std::shared_ptr<NpcAnimatorEvents> animatorEvents,
               ITransactionActor* actor, engine::Component* routineContainer);
    void SetTargetPosition(engine::Vector3 position, engine::Quaternion rotation);

    engine::Vector3 TargetPosition() const { return targetPosition; }
    bool IsChecking() const { return checkDestinationRoutine.IsRunning(); }

protected:
    engine::Routine CheckDestinationRoutine(int serial);

    engine::Ref<engine::Component> routineContainer;
    engine::Ref<engine::NavMeshAgent> agent;
    std::shared_ptr<NpcAnimatorEvents> animatorEvents;
    engine::Vector3 previousPosition{};
    ITransactionActor* actor = nullptr;
    engine::Vector3 targetPosition{};
    engine::Quaternion targetRotation = engine::Quaternion::Identity();
    engine::RoutineHandle checkDestinationRoutine;

private:
    // Counts the walks of this customer, shared by its move states.
    std::shared_ptr<int> moveSerial;
};

}  // namespace magicshop
