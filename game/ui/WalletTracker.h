#pragma once
#include <memory>

#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/PlayerDB.h"

namespace magicshop {

// The coin counter of the screen interface: shows the wallet (PlayerDB.coins) as a plain decimal
// integer and follows every change of it; coins still flying to the player
// (PlayerDB.coinsArriving) show when they land. Registers itself (replacing any earlier one) when
// created; the level start calls Init once the saved game is loaded.
class WalletTracker : public engine::Component, public ISingleComponent {
public:
    WalletTracker() { RequestFrameCalls(0); }

    // Takes the player record from the registry, shows its coins and follows their changes. A
    // second call leaves the record followed before.
    void Init();

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::Text> walletText;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateWallet(int coins);
    void Unsubscribe();

    std::shared_ptr<PlayerDB> playerDB_;
};

}  // namespace magicshop
