/*
 * Walks a customer to a target point and finds out by polling when it has arrived. Run sends the
 * agent off and starts a routine that keeps checking, resends a stopped agent, warps it as a last
 * resort and then calls CompleteState. Derived states choose the target before the walk and
 * override CompleteState to take the next step.
 */
#include "game/customers/MoveNpcState.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"

namespace magicshop {

namespace {

// Height is ignored, so an agent whose origin lies above or below the target point can still count
// as there.
float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    d.y = 0;
    return d.Magnitude();
}

}  // namespace

void MoveNpcState::Setup(engine::NavMeshAgent* navigationAgent, std::shared_ptr<NpcAnimatorEvents> events,
                         ITransactionActor* transactionActor, engine::Component* container) {
    agent.Reset(navigationAgent);
    animatorEvents = std::move(events);
    actor = transactionActor;
    routineContainer.Reset(container);
}

void MoveNpcState::SetTargetPosition(engine::Vector3 position, engine::Quaternion rotation) {
    targetPosition = position;
    targetRotation = rotation;
}

// Both parameters are unused here: derived states use the kind to find their model, and one that
// needs the completion has to keep it itself.
void MoveNpcState::Run(const ResourceType&, CompleteAction) {
    engine::NavMeshAgent* walker = agent.Get();
    engine::Component* container = routineContainer.Get();
    if (walker == nullptr || container == nullptr) return;
    walker->SetDestination(targetPosition);
    if (animatorEvents) animatorEvents->StartMovementCallbackInvoke();
    // The counter is shared, so raising it also ends a check started by another move state, whose
    // routine handle this object does not have.
    int serial = ++*moveSerial;
    if (checkDestinationRoutine.IsRunning()) container->StopRoutine(checkDestinationRoutine);
    checkDestinationRoutine = container->StartRoutine(CheckDestinationRoutine(serial));
}

engine::Routine MoveNpcState::CheckDestinationRoutine(int serial) {
    co_await engine::WaitForSeconds(0.5);
    float stuckSeconds = 0;
    while (true) {
        if (*moveSerial != serial) co_return;  // a newer walk of this customer took over
        engine::NavMeshAgent* walker = agent.Get();
        if (walker == nullptr) co_return;
        engine::Vector3 position = walker->GetTransform().Position();
        bool moved = (position - previousPosition).Magnitude() > 0.05f;
        if (walker->RemainingDistance() > 0.1f && moved) {
            previousPosition = position;
            stuckSeconds = 0;
            co_await engine::WaitForSeconds(0.25);
            continue;
        }
        if (HorizontalDistance(position, targetPosition) > reachDistance) {
            // Each still check adds 0.25, so eight in a row bring the total from 0 to 2.0 and the
            // ninth warps. A check that sees movement on an unfinished path starts the count
            // again.
            if (stuckSeconds < maxStuckSeconds) {
                // Try the walk again: another customer or a moving body may have been in the way.
                previousPosition = position;
                stuckSeconds += 0.25f;
                walker->SetDestination(targetPosition);
                co_await engine::WaitForSeconds(0.25);
                continue;
            }
            engine::Log::Warning(std::string(WarpedToPoint) + walker->GetGameObject().Name());
            walker->Warp(targetPosition);
        }
        previousPosition = walker->GetTransform().Position();
        // The old path is cleared before CompleteState, because an override may start the next
        // walk and a later reset would drop its path.
        walker->ResetPath();
        CompleteState();
        co_return;
    }
}

// Overrides call this first, so the 0.1 s turn to the target rotation has only begun when their
// next step starts.
void MoveNpcState::CompleteState() {
    if (animatorEvents) animatorEvents->StopMovementCallbackInvoke();
    engine::Component* container = routineContainer.Get();
    if (container == nullptr) return;
    engine::Transform& body = container->GetTransform();
    engine::Tweens::Rotate(body, targetRotation, 0.1f)->SetLink(&container->GetGameObject());
}

}  // namespace magicshop
