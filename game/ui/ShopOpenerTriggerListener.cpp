/*
 * Opens the shop view once a player who entered the trigger stands still. Start hooks the enter
 * and exit callbacks; entering starts CheckPlayerStop, which polls the player once per frame and
 * finally asks the UIController for the Shop state.
 */
#include "game/ui/ShopOpenerTriggerListener.h"

#include "core/registry/MC.h"
#include "engine/physics/Collider.h"

namespace magicshop {

void ShopOpenerTriggerListener::Start() {
    MC::Instance()->GetSingleComponent(this, uiController);
    TriggerEnterCallback.Subscribe(this, &ShopOpenerTriggerListener::OnEnter);
    TriggerExitCallback.Subscribe(this, &ShopOpenerTriggerListener::OnExit);
}

void ShopOpenerTriggerListener::OnDestroy() {
    TriggerEnterCallback.Unsubscribe(this, &ShopOpenerTriggerListener::OnEnter);
    TriggerExitCallback.Unsubscribe(this, &ShopOpenerTriggerListener::OnExit);
}

void ShopOpenerTriggerListener::OnEnter(engine::Collider& other) {
    Player* player = other.GetGameObject().GetComponent<Player>();
    if (player == nullptr) return;
    // The routine spans frames, so it holds a Ref and looks the player up again on each pass,
    // ending quietly if it is gone.
    checkingPlayerStopRoutine = StartRoutine(CheckPlayerStop(engine::Ref<Player>(player)));
    hasRoutine = true;
}

// The handle stays: a later exit stops the same (by then possibly finished) routine again.
void ShopOpenerTriggerListener::OnExit(engine::Collider&) {
    // A body may leave before any player has entered, when the handle has not been assigned yet.
    if (hasRoutine) StopRoutine(checkingPlayerStopRoutine);
}

engine::Routine ShopOpenerTriggerListener::CheckPlayerStop(engine::Ref<Player> player) {
    while (true) {
        Player* current = player.Get();
        if (current == nullptr) co_return;
        if (!current->IsMove()) break;
        co_await engine::NextFrame();
    }
    if (UIController* controller = uiController.Get()) controller->SetState(UIState::Shop);
}

}  // namespace magicshop
