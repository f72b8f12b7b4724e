#pragma once
#include "engine/base/Event.h"
#include "game/coins/ICoinReceiever.h"

namespace magicshop {

// Anything that sends coins, one after another, to one receiver at a time.
class ICoinSender {
public:
    virtual ~ICoinSender() = default;

    // Raised after each coin handed over.
    virtual engine::Event<>& SentCallback() = 0;
    // Starts sending to `receiever`; a send to another receiver stops first.
    virtual void StartSendMoney(ICoinReceiever* receiever) = 0;
    // Stops sending to `receiever`; nothing when it is not the receiver being sent to.
    virtual void StopSendMoney(ICoinReceiever* receiever) = 0;
};

}  // namespace magicshop
