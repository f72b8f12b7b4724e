/*
 * Drives the step as a chain of event handlers, where a finished link unsubscribes, shifts the
 * hint and hooks up the next. Setup starts at the fireplace, a pickup leads to the shelf, a
 * customer's taking leads through a timed routine to the cashbox, and a change in the wallet can
 * then complete the step. The private refs record which objects were subscribed to, so that
 * UnsubscribeRun can take down whatever is still attached, for Undo and OnDestroy alike.
 */
#include "game/tutorials/InteractionTutorial.h"

#include "core/registry/MC.h"
#include "core/registry/RegisteredList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"
#include "game/bootstrap/CameraController.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcManager.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void InteractionTutorial::Setup() {
    HintableTutorialBase::Setup();
    // The chain cannot start without the fireplace or pass on without the shelf. The cashbox is
    // not required, since the coins alone decide completion.
    if (!fireplace.Get() || !storageZone.Get()) {
        // Completing may undo this step and set up the next one before the call returns, so
        // nothing may be subscribed after it.
        SkipMisconfigured(!fireplace.Get() ? "fireplace" : "storageZone");
        return;
    }
    const auto& mediator = MC::Instance();
    if (Fireplace* station = fireplace.Get()) {
        SetTarget(&station->GetTransform(), fireplaceHintOffset);
        if (BaseStorageZone* storage = station->Storage()) {
            storage->SentCallback().Subscribe(this, &InteractionTutorial::SwitchTargetToStorage);
            fireplaceStorage_.Reset(storage);
        }
        CommonResourceGenerator* generator = station->Generator();
        BaseStorageZone* storage = station->Storage();
        // The quick level is used only while the storage holds fewer items than that level's
        // capacity: with a capacity of 3, two stored items allow it and three do not.
        if (generator != nullptr && storage != nullptr && storage->ObjectsCount() < tutorialLvlData.capacity) {
            generator->GeneratingProcessedCallback.Subscribe(this, &InteractionTutorial::SetTutorialLvl);
            tutorialLvlGenerator_.Reset(generator);
            // Once for the step's life: a second run must not stack a second handler.
            if (defaultLvlGenerator_.Get() != generator) {
                generator->GeneratedCallback.Subscribe(this, &InteractionTutorial::SetDefaultLvl);
                defaultLvlGenerator_.Reset(generator);
            }
        }
    }
    NpcManager* npcManager = nullptr;
    // Customers are needed whichever handlers were attached above, because one of them must take
    // an item from the shelf to move the chain on.
    if (mediator->GetSingleComponent(this, npcManager)) npcManager->StartWork();
}

void InteractionTutorial::Undo() {
    HintableTutorialBase::Undo();
    HideHint();
    // The default-level handler stays on, so an item begun at the tutorial level and finished
    // after the undo still brings back the saved level.
    UnsubscribeRun();
}

void InteractionTutorial::OnDestroy() {
    UnsubscribeRun();
    if (CommonResourceGenerator* generator = defaultLvlGenerator_.Get())
        generator->GeneratedCallback.Unsubscribe(this, &InteractionTutorial::SetDefaultLvl);
    defaultLvlGenerator_.Reset();
}

void InteractionTutorial::UnsubscribeRun() {
    // Links the run never reached have empty refs and are skipped, so this can be called at any
    // stage and more than once.
    if (BaseStorageZone* storage = fireplaceStorage_.Get())
        storage->SentCallback().Unsubscribe(this, &InteractionTutorial::SwitchTargetToStorage);
    fireplaceStorage_.Reset();
    if (CommonResourceGenerator* generator = tutorialLvlGenerator_.Get())
        generator->GeneratingProcessedCallback.Unsubscribe(this, &InteractionTutorial::SetTutorialLvl);
    tutorialLvlGenerator_.Reset();
    if (ImmutableStorageZone* shelf = shelf_.Get()) {
        shelf->ReceivedCallback().Unsubscribe(this, &InteractionTutorial::HideStorageHint);
        shelf->SentCallback().Unsubscribe(this, &InteractionTutorial::SwitchTargetToNpc);
    }
    shelf_.Reset();
    // A pending switch would otherwise wake after the undo, point the hint at the cashbox and
    // subscribe to the coins again.
    if (cashboxSwitch_.IsRunning()) StopRoutine(cashboxSwitch_);
    if (playerDb_) playerDb_->coins.DataChanged.Unsubscribe(this, &InteractionTutorial::CheckCoins);
    // Clearing this also lets a later run subscribe, since SwitchTargetToCashbox returns early
    // while it is set.
    playerDb_.reset();
}

// The first progress of a cycle: this cycle runs at the tutorial's level.
void InteractionTutorial::SetTutorialLvl(float) {
    // Unsubscribing at the first report means that later progress reports do not apply the
    // tutorial level again.
    if (CommonResourceGenerator* generator = tutorialLvlGenerator_.Get())
        generator->GeneratingProcessedCallback.Unsubscribe(this, &InteractionTutorial::SetTutorialLvl);
    tutorialLvlGenerator_.Reset();
    if (Fireplace* station = fireplace.Get()) station->TrySetLvl(&tutorialLvlData);
}

// Every item produced: the fireplace's saved level applies again.
void InteractionTutorial::SetDefaultLvl(IBaseResource*) {
    Fireplace* station = fireplace.Get();
    UpgradeController* upgrades = nullptr;
    if (station == nullptr || !MC::Instance()->GetSingleComponent(this, upgrades)) return;
    // No earlier level is remembered here: the upgrade controller sets up the upgrade matching
    // what this fireplace generates, which replaces the level set by SetTutorialLvl.
    upgrades->SetupUpgrade(FireplaceUpgradeData::MatcherFor(station->GeneratingType()));
}

// The player picked up the fireplace's output: now to the shelf.
void InteractionTutorial::SwitchTargetToStorage() {
    // Only the first pickup counts; later ones must not pull the hint back to the shelf.
    if (BaseStorageZone* storage = fireplaceStorage_.Get())
        storage->SentCallback().Unsubscribe(this, &InteractionTutorial::SwitchTargetToStorage);
    fireplaceStorage_.Reset();
    ImmutableStorageZone* shelf = storageZone.Get();
    if (shelf == nullptr) return;
    SetTarget(&shelf->GetTransform(), {});
    // Both handlers go on together because either event can come first: the player's drop or a
    // customer's taking from stock already there.
    shelf->ReceivedCallback().Subscribe(this, &InteractionTutorial::HideStorageHint);
    shelf->SentCallback().Subscribe(this, &InteractionTutorial::SwitchTargetToNpc);
    shelf_.Reset(shelf);
}

// The player filled the shelf: the hint has done its work.
void InteractionTutorial::HideStorageHint() {
    // The SentCallback handler stays subscribed, because a customer's taking is what carries the
    // chain on.
    if (ImmutableStorageZone* shelf = shelf_.Get())
        shelf->ReceivedCallback().Unsubscribe(this, &InteractionTutorial::HideStorageHint);
    HideHint();
}

// A customer took an item from the shelf: show the customer, then the cashbox.
void InteractionTutorial::SwitchTargetToNpc() {
    if (ImmutableStorageZone* shelf = shelf_.Get()) {
        shelf->SentCallback().Unsubscribe(this, &InteractionTutorial::SwitchTargetToNpc);
        // A customer may take from a shelf filled in an earlier session before the player drops
        // anything: the shelf's hint must not later hide the cashbox's.
        shelf->ReceivedCallback().Unsubscribe(this, &InteractionTutorial::HideStorageHint);
    }
    shelf_.Reset();
    HideHint();

    const auto& mediator = MC::Instance();
    RegisteredList<Npc> customers;
    Npc* first = nullptr;
    // The callback names no customer, so the first non-null one in the registry's list is shown.
    if (mediator->GetComponents(this, customers))
        for (Npc* customer : customers)
            if (customer != nullptr) {
                first = customer;
                break;
            }
    CameraController* cameraController = nullptr;
    // Without a customer to show, the cashbox follows all the same.
    if (first != nullptr && mediator->GetSingleComponent(this, cameraController))
        cameraController->FocusCamera(&first->GetTransform(), npcFocusDuration, true);
    if (cashboxSwitch_.IsRunning()) StopRoutine(cashboxSwitch_);
    // The delay equals the camera's dwell: with npcFocusDuration at 2, the customer is shown for 2
    // seconds and then the cashbox takes over the focus.
    cashboxSwitch_ = StartRoutine(SwitchTargetToCashboxLater(npcFocusDuration));
}

engine::Routine InteractionTutorial::SwitchTargetToCashboxLater(float delay) {
    auto wait = engine::WaitForSeconds(delay);
    co_await wait;
    SwitchTargetToCashbox();
}

void InteractionTutorial::SwitchTargetToCashbox() {
    // Without a cashbox there is nothing to point at, but the coins are still watched below, so
    // the step can finish.
    if (CashboxCoinStorage* coins = cashbox.Get()) SetTarget(&coins->GetTransform(), {});
    // A wallet already held means that CheckCoins is subscribed for this run; going on would add
    // it twice.
    if (playerDb_) return;
    if (MC::Instance()->GetSingleComponent(this, playerDb_))
        playerDb_->coins.DataChanged.Subscribe(this, &InteractionTutorial::CheckCoins);
}

void InteractionTutorial::CheckCoins(int coins) {
    // The limit itself is not enough: with coinsToFinish at 50, a wallet of 50 keeps the step
    // running and 51 completes it.
    if (coins > coinsToFinish) InvokeTutorialCompletedCallback();
}

// Only the editor settings are visited. The subscriptions and the pending routine belong to a run
// and are built up again from Setup.
void InteractionTutorial::Fields(engine::FieldVisitor& visitor) {
    HintableTutorialBase::Fields(visitor);
    engine::Visit(visitor, "fireplace", fireplace);
    engine::Visit(visitor, "storageZone", storageZone);
    engine::Visit(visitor, "cashbox", cashbox);
    engine::Visit(visitor, "fireplaceHintOffset", fireplaceHintOffset);
    engine::Visit(visitor, "coinsToFinish", coinsToFinish);
    engine::Visit(visitor, "npcFocusDuration", npcFocusDuration);
    engine::Visit(visitor, "tutorialLvlData", tutorialLvlData);
}

}  // namespace magicshop
