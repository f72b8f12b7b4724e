/*
 * Ties the customer and cashbox classes to the names under which they are looked up. Components go
 * to one registry and the animator behaviour to another, so a new type must be added to the
 * registry that matches its base class.
 */
#include "game/customers/CustomersRegistration.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcAnimatorBehaviour.h"
#include "game/customers/NpcManager.h"

namespace magicshop {

void RegisterCustomerComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<NpcManager>("NpcManager");
    registry.Register<Npc>("Npc");
    registry.Register<CashboxCoinStorage>("CashboxCoinStorage");
    registry.Register<CashboxLogic>("CashboxLogic");
    engine::StateMachineBehaviourRegistry::Instance().Register<NpcAnimatorBehaviour>("NpcAnimatorBehaviour");
}

}  // namespace magicshop
