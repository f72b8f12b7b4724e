#pragma once
#include "engine/base/Event.h"

namespace magicshop {

// What a customer's animator bridge hears: moves starting and ending, items being taken, a
// greeting and the walk speed factor (every frame).
class NpcAnimatorEvents {
public:
    engine::Event<> StartMovementCallback;
    engine::Event<> StopMovementCallback;
    engine::Event<bool> ChangeTransferStateCallback;
    engine::Event<> GreetingCallback;
    engine::Event<float> ChangeSpeedMultiplierCallback;

    void StartMovementCallbackInvoke() { StartMovementCallback.Invoke(); }
    void StopMovementCallbackInvoke() { StopMovementCallback.Invoke(); }
    void ChangeTransferState(bool isTransfer) { ChangeTransferStateCallback.Invoke(isTransfer); }
    void GreetingCallbackInvoke() { GreetingCallback.Invoke(); }
    void ChangeSpeedMultiplierCallbackInvoke(float speedMultiplier) {
        ChangeSpeedMultiplierCallback.Invoke(speedMultiplier);
    }
};

}  // namespace magicshop
