/*
 * Applies an interface state by toggling the object lists configured per state, then tells
 * subscribers through StateChanged.
 */
#include "game/ui/UIController.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/base/Log.h"

namespace magicshop {

namespace {
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const engine::Ref<engine::GameObject>& ref : objects)
        if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}
}  // namespace

void UIController::Awake() {
    MC::Instance()->Add<UIController>(this, SetMode::Force);
}

void UIController::SetState(UIState state) {
    for (const auto& [key, objects] : stateObjects)
        if (key != state) ShowAll(objects, false);
    // A state without an entry still hides the other states' objects and still raises the event;
    // the error names it by number, so Shop is reported as 1.
    if (const auto* objects = stateObjects.Find(state))
        ShowAll(*objects, true);
    else
        engine::Log::Error(engine::FormatMessage(kMissingState, {std::to_string(static_cast<int>(state))}));
    StateChanged.Invoke(state);
}

void UIController::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "stateObjects", stateObjects);
}

}  // namespace magicshop
