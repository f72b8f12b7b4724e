/*
 * Links the button on its own object to the interface controller: Start looks both up and
 * subscribes to the click, each click passes newState to the controller if there is one, and
 * OnDestroy removes the subscription.
 */
#include "game/ui/ChangeStateButtonSubscriber.h"

#include "core/registry/MC.h"

namespace magicshop {

void ChangeStateButtonSubscriber::Start() {
    MC::Instance()->GetSingleComponent(this, uiController);
    button.Reset(GetGameObject().GetComponent<engine::Button>());
    if (engine::Button* own = button.Get())
        own->OnClick.Subscribe(this, &ChangeStateButtonSubscriber::OnClick);
}

void ChangeStateButtonSubscriber::OnDestroy() {
    if (engine::Button* own = button.Get())
        own->OnClick.Unsubscribe(this, &ChangeStateButtonSubscriber::OnClick);
}

void ChangeStateButtonSubscriber::OnClick() {
    if (UIController* controller = uiController.Get()) controller->SetState(newState);
}

void ChangeStateButtonSubscriber::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "newState", newState);
}

}  // namespace magicshop
