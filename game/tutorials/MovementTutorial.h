#pragma once
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/tutorials/TutorialBase.h"
#include "game/tutorials/TutorialJoystickHandler.h"

namespace magicshop {

// Teaches the joystick: the hand shows the gesture until the player first touches the stick, and
// the step is done once one uninterrupted drag has lasted longer than requiredDragToFinish
// seconds of real time (checked during the drag, so it completes without waiting for the
// release). The step begins a new game's wallet: it sets the coins to startCoinBalance.
class MovementTutorial : public TutorialBase {
public:
    void Setup() override;
    void Undo() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<TutorialJoystickHandler> movementTipAnimation;
    float requiredDragToFinish = 0;
    int startCoinBalance = 20;

protected:
    void OnDestroy() override;

    engine::Ref<GameEventSystem> gameEventSystem;
    // Real time since start at which the current drag began.
    double dragStartedTime = 0;
    bool isIntialized = false;

private:
    void HideFingerTip();
    void RecordDragStart();
    void CheckCompletion();
    void CheckCompletionOnDrag(engine::Vector2 direction);
    void UnsubscribeAll();
};

}  // namespace magicshop
