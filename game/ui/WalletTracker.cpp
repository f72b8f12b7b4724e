#include "game/ui/WalletTracker.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void WalletTracker::Awake() {
    MC::Instance()->Add<WalletTracker>(this, SetMode::Force);
}

void WalletTracker::Init() {
    Unsubscribe();
    if (!MC::Instance()->GetSingleComponent<PlayerDB>(this, playerDB_) || !playerDB_) {
        playerDB_.reset();
        return;
    }
    UpdateWallet(playerDB_->coins.Value());
    playerDB_->coins.DataChanged.Subscribe(this, &WalletTracker::UpdateWallet);
}

void WalletTracker::UpdateWallet(int coins) {
    if (engine::Text* text = walletText.Get()) text->SetText(std::to_string(coins));
}

void WalletTracker::Unsubscribe() {
    if (playerDB_) playerDB_->coins.DataChanged.Unsubscribe(this, &WalletTracker::UpdateWallet);
    playerDB_.reset();
}

// The record outlives the interface (it belongs to the saved game), so the subscription must go.
void WalletTracker::OnDestroy() {
    Unsubscribe();
}

void WalletTracker::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "walletText", walletText);
}

}  // namespace magicshop
