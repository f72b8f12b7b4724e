/*
 * Keeps the list of touched zones in step with trigger contacts and passes each start and stop on
 * to the zone concerned. Enter and exit both filter the collider, drop dead zones and look the
 * zone up before acting, while disabling ends whatever is left. Zone handlers run inside these
 * calls and may reach back into the list.
 */
#include "game/player/Interacter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace magicshop {

Interacter::Interacter() {
    RequestFrameCalls(0);
    TriggerEnterCallback.Subscribe(this, &Interacter::HandleTriggerEnter);
    TriggerExitCallback.Subscribe(this, &Interacter::HandleTriggerExit);
}

IInteractable* Interacter::FindInteractable(engine::Collider& other) {
    // The test is on the touched collider, so solid bodies are ignored even when their object
    // carries an IInteractable.
    if (!other.IsTrigger()) return nullptr;
    engine::GameObject* object = other.gameObject();
    return object ? object->GetComponent<IInteractable>() : nullptr;
}

int Interacter::IndexOf(const IInteractable* zone) const {
    for (size_t i = 0; i < interactables.size(); ++i)
        if (interactables[i].Is(zone)) return static_cast<int>(i);
    return -1;
}

void Interacter::ForgetDestroyed() const {
    std::erase_if(interactables, [](const InterfaceRef<IInteractable>& zone) { return !zone.IsAlive(); });
}

void Interacter::HandleTriggerEnter(engine::Collider& other) {
    IInteractable* zone = FindInteractable(other);
    if (zone == nullptr) return;
    // Pruning comes before the lookup because IndexOf compares plain addresses, and a dead entry
    // could match a new zone.
    ForgetDestroyed();
    if (IndexOf(zone) >= 0) {
        engine::Log::Error(EnterError);
        return;
    }
    zone->StartInteracting(this);
    interactables.emplace_back(zone);
}

void Interacter::HandleTriggerExit(engine::Collider& other) {
    IInteractable* zone = FindInteractable(other);
    if (zone == nullptr) return;
    ForgetDestroyed();
    int index = IndexOf(zone);
    if (index < 0) {
        engine::Log::Error(ExitError);
        return;
    }
    zone->StopInteracting(this);
    // The zone's handler may have changed the list (an actor disabled from inside it).
    index = IndexOf(zone);
    // An emptied list gives -1 here, and erasing at begin() - 1 would be undefined.
    if (index >= 0) interactables.erase(interactables.begin() + index);
}

void Interacter::OnDisable() {
    if (!IsInteracting()) return;
    // Handlers must not see a list that changes under them: work on the list as it was.
    std::vector<InterfaceRef<IInteractable>> touched;
    // With the member list now empty, an exit handled during the loop finds no entry and logs
    // ExitError instead of stopping the zone twice.
    touched.swap(interactables);
    // Get is asked per zone, since one handler may destroy a zone still waiting its turn.
    for (const InterfaceRef<IInteractable>& zone : touched)
        if (IInteractable* live = zone.Get()) live->StopInteracting(this);
}

}  // namespace magicshop
