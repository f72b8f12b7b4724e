#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "game/coins/CoinData.h"

namespace magicshop {

// Anything coins can fly to: a building site's counter, the player, the cashbox stack.
class ICoinReceiever {
public:
    virtual ~ICoinReceiever() = default;

    // Raised after each landed coin.
    virtual engine::Event<>& ReceivedCallback() = 0;
    // Whether another coin may be sent now.
    virtual bool CanReceive() const = 0;
    // Takes over a coin that has just been handed over (it starts flying here); true when
    // accepted. A refused coin stays with the caller.
    virtual bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) = 0;

    // Expires when the receiver is destroyed. Senders keep receivers for longer than a call (a
    // running send, a flight in the air) and plain receivers, such as a site's counter, can go
    // away with their owner meanwhile; CoinReceiverRef reads this to tell.
    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    ICoinReceiever() = default;
    ICoinReceiever(const ICoinReceiever&) = delete;
    ICoinReceiever& operator=(const ICoinReceiever&) = delete;

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace magicshop
