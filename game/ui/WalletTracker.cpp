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
    UpdateWallet(0);
    playerDB_->coins.DataChanged.Subscribe(this, &WalletTracker::UpdateWallet);
    playerDB_->coinsArriving.DataChanged.Subscribe(this, &WalletTracker::UpdateWallet);
}

// Coins still flying to the player are in the wallet already; they show when they land.
void WalletTracker::UpdateWallet(int) {
    if (!playerDB_) return;
    if (engine::Text* text = walletText.Get())
        text->SetText(std::to_string(playerDB_->coins.Value() - playerDB_->coinsArriving.Value()));
}

void WalletTracker::Unsubscribe() {
    if (playerDB_) {
        playerDB_->coins.DataChanged.Unsubscribe(this, &WalletTracker::UpdateWallet);
        playerDB_->coinsArriving.DataChanged.Unsubscribe(this, &WalletTracker::UpdateWallet);
    }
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
