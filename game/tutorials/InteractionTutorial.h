#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/player/ImmutableStorageZone.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/production/Fireplace.h"
#include "game/tutorials/HintableTutorialBase.h"
#include "game/upgrades/FireplaceLvlData.h"
#include "kit/resources/IBaseResource.h"
#include "kit/zones/BaseStorageZone.h"

namespace magicshop {

// Walks the player through the whole chain once: the hint points at the fireplace until the
// player picks up its output, then at the shelf until the player drops something onto it; when a
// customer takes an item from the shelf the camera shows that customer, and after that the hint
// points at the cashbox until the wallet holds more than coinsToFinish coins.
//
// The first production cycle runs at tutorialLvlData (a quick first item), after which the
// fireplace's saved level applies again; that handler stays on the generator for the step's
// whole life, re-applying the saved level at every item.
class InteractionTutorial : public HintableTutorialBase {
public:
    void Setup() override;
    void Undo() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<Fireplace> fireplace;
    engine::Ref<ImmutableStorageZone> storageZone;
    engine::Ref<CashboxCoinStorage> cashbox;
    engine::Vector3 fireplaceHintOffset{};
    int coinsToFinish = 0;
    float npcFocusDuration = 0;
    FireplaceLvlData tutorialLvlData;

protected:
    void OnDestroy() override;

private:
    void SetTutorialLvl(float progress);
    void SetDefaultLvl(IBaseResource* resource);
    void SwitchTargetToStorage();
    void HideStorageHint();
    void SwitchTargetToNpc();
    engine::Routine SwitchTargetToCashboxLater(float delay);
    void SwitchTargetToCashbox();
    void CheckCoins(int coins);
    // The handlers of one run of the step; the default-level handler is not among them.
    void UnsubscribeRun();

    // What this run subscribed to, so that the same objects are left.
    engine::Ref<BaseStorageZone> fireplaceStorage_;
    engine::Ref<CommonResourceGenerator> tutorialLvlGenerator_;
    engine::Ref<CommonResourceGenerator> defaultLvlGenerator_;
    engine::Ref<ImmutableStorageZone> shelf_;
    std::shared_ptr<PlayerDB> playerDb_;
    engine::RoutineHandle cashboxSwitch_;
};

}  // namespace magicshop
