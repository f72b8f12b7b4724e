#pragma once
#include <functional>
#include <memory>

#include "game/coins/CoinData.h"
#include "game/coins/CoinRoutineSender.h"

namespace magicshop {

// Hands the cashbox stack's coins to the player. It takes the top coin of the stack while the
// stack shows as many coins as are saved, and makes fresh coins at the stack's anchor while the
// saved count is larger than the visible stack. With nothing to give it keeps waiting, frame by
// frame, so that a player standing at an empty stack gets the next customer's coins as they land.
class CashboxRoutineSender : public CoinRoutineSender {
public:
    using CoinRoutineSender::Init;

    // `containedCoins` is the stack's own list (shared). `shouldCreateCoin` holds while a fresh
    // coin must be made instead of taking one from the stack; `sendAction` runs for every coin
    // before it is handed over (the stack frees its slot).
    virtual void Init(engine::Component* holder, std::shared_ptr<CoinList> containedCoins,
                      engine::Transform* coinAnchor, const CoinSenderConfig& config,
                      std::function<bool()> canSend, std::function<bool()> shouldCreateCoin,
                      std::function<void(const std::shared_ptr<CoinData>&)> action);

protected:
    engine::Routine SendRoutine(CoinReceiverRef receiever) override;

    std::function<bool()> isShouldCreateCoin;
    std::function<void(const std::shared_ptr<CoinData>&)> sendAction;
    std::shared_ptr<CoinObjectCreator> creator;
    std::shared_ptr<CoinList> containedCoins;

private:
    std::shared_ptr<CoinData> PickCoin();
};

}  // namespace magicshop
