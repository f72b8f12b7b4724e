#pragma once
#include <memory>
#include <string_view>

#include "core/collections/OrderedMap.h"
#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/ui/ResourceWallet.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// The carried-items counters of the screen interface: every ResourceWallet below this object
// (inactive ones included), each showing the carried count (PlayerDB.storedResourceAmounts) of
// the kinds it is bound to. Registers itself (replacing any earlier one) when created; the level
// start calls Init after WalletTracker.Init.
class ResourcesWalletTracker : public engine::Component, public ISingleComponent {
public:
    static constexpr std::string_view NoWalletMessage =
        "ResourcesWalletTracker: no ResourceWallet shows {0}; its carried count is not displayed.";

    ResourcesWalletTracker() { RequestFrameCalls(0); }

    // Takes the player record from the registry, follows every change of the carried counts,
    // then shows every kind the record holds; wallets of kinds it does not hold are hidden. A
    // second call leaves the record followed before.
    void Init();

    // The wallet each kind is shown in (a kind bound by two wallets is shown by the later one).
    const OrderedMap<ResourceType, engine::Ref<ResourceWallet>>& ResourceWallets() const {
        return resourceWallets;
    }

protected:
    // Registers and collects the wallets.
    void Awake() override;
    void OnDestroy() override;

private:
    // Shows the carried count of one kind (0 when the record does not hold it).
    void UpdateResourceWallet(ResourceType type);
    // A kind that leaves the record is shown as carried no more. (Clear announces its deletions
    // while the counts are still present, so the count is not read back.)
    void RemoveResourceWallet(ResourceType type);
    void ShowCount(const ResourceType& type, int count);
    void Unsubscribe();

    OrderedMap<ResourceType, engine::Ref<ResourceWallet>> resourceWallets;
    std::shared_ptr<PlayerDB> playerDB;
    // Kinds already reported as shown by no wallet (reported once each).
    OrderedMap<ResourceType, bool> reportedTypes_;
};

}  // namespace magicshop
