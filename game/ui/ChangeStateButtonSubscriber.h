#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIController.h"
#include "game/ui/UIState.h"

namespace magicshop {

// On a button: a click switches the interface to `newState` (a button set to Game closes the
// shop).
class ChangeStateButtonSubscriber : public engine::Component {
public:
    ChangeStateButtonSubscriber() { RequestFrameCalls(0); }

    // Editor setting.
    UIState newState = UIState::Game;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    engine::Ref<UIController> uiController;
    engine::Ref<engine::Button> button;
};

}  // namespace magicshop
