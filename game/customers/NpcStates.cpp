/*
 * Builds a customer's states, giving the five walking ones a single shared counter, so a walk
 * begun in any advances it.
 */
#include "game/customers/NpcStates.h"

namespace magicshop {

NpcStates::NpcStates() {
    Make<MoveNpcState>(moveSerial);
    Make<MoveToCellNpcState>(moveSerial);
    Make<MoveToCashboxNpcState>(moveSerial);
    Make<MoveToQueueNpcState>(moveSerial);
    Make<MoveToExitNpcState>(moveSerial);
    Make<CellInteractionNpcState>();
    Make<CashboxInteractionNpsState>();
    Make<WaitNpcState>();
}

}  // namespace magicshop
