#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/coins/CoinReceiverContacts.h"
#include "game/coins/CoinRoutineSender.h"
#include "game/coins/CoinSenderConfig.h"

namespace magicshop {

// A level-design aid: a trigger volume that gives coins, without limit, to any body carrying a
// coin receiver for as long as it stays inside.
class CoinsSenderZoneTest : public engine::Component {
public:
    CoinsSenderZoneTest() { RequestFrameCalls(0); }

    // Editor settings.
    CoinSenderConfig config;
    engine::Ref<engine::Transform> coinSpawnCenter;

    ICoinSender* Sender() const { return sender.get(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

    std::shared_ptr<CoinRoutineSender> sender;

private:
    CoinReceiverContacts contacts_;
};

}  // namespace magicshop
