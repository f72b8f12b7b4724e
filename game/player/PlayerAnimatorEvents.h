#pragma once
#include "engine/base/Event.h"

namespace magicshop {

// What the player tells its animations: how far the stick is pushed (the walk blend), whether it
// carries items, and the walk-speed factor of its current speed level.
class PlayerAnimatorEvents {
public:
    engine::Event<float> UpdateMovementCallback;
    engine::Event<bool> ChangeTransferStateCallback;
    engine::Event<float> ChangeSpeedMultiplierCallback;

    void UpdateMovementCallbackInvoke(float moveBlend) { UpdateMovementCallback.Invoke(moveBlend); }
    void ChangeTransferState(bool isTransfer) { ChangeTransferStateCallback.Invoke(isTransfer); }
    void ChangeSpeedMultiplierCallbackInvoke(float speedMultiplier) {
        ChangeSpeedMultiplierCallback.Invoke(speedMultiplier);
    }
};

}  // namespace magicshop
