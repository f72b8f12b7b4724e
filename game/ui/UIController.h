#pragma once
#include <vector>

#include "core/collections/SerializedDictionary.h"
#include "core/registry/ISingleComponent.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RefFields.h"
#include "game/ui/UIState.h"

namespace magicshop {

// Switches the screen interface between the game view and the shop view by showing the objects
// of one state and hiding those of the others. It keeps no current state: every SetState applies
// the state and announces it, also when it is the one already shown.
class UIController : public engine::Component, public ISingleComponent {
public:
    static constexpr const char* kMissingState = "UIController has no objects for interface state {0}";

    UIController() { RequestFrameCalls(0); }

    engine::Event<UIState> StateChanged;

    // Hides the objects of every other state, then shows those of `state` (an object listed
    // under both ends up shown), then raises StateChanged.
    void SetState(UIState state);

    // Editor settings: the objects that make up each state.
    SerializedDictionary<UIState, std::vector<engine::Ref<engine::GameObject>>> stateObjects;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace magicshop
