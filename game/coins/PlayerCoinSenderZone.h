#pragma once
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/coins/CoinReceiverContacts.h"
#include "game/coins/ICoinSender.h"

namespace magicshop {

// The pick-up zone of the cashbox coin stack: while the player's body is inside its trigger
// volume, the stack sends its coins to the player's coin aggregator.
class PlayerCoinSenderZone : public engine::Component {
public:
    static constexpr std::string_view NoCoinStorage =
        "The coin sender zone's coinStorageZone is missing or sends no coins.";

    PlayerCoinSenderZone() { RequestFrameCalls(0); }

    // Editor setting: the cashbox coin stack, a component that is an ICoinSender.
    engine::Ref<engine::Component> coinStorageZone;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // The volume no longer notices who leaves: sending to those inside stops now.
    void OnDisable() override;

private:
    ICoinSender* Sender() const;

    CoinReceiverContacts contacts_;
};

}  // namespace magicshop
