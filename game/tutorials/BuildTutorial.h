#pragma once
#include "engine/scene/Ref.h"
#include "game/production/BuildingController.h"
#include "game/production/BuildingLogic.h"
#include "game/tutorials/HintableTutorialBase.h"

namespace magicshop {

// Leads the player to a building site until the station is built. The arrow and the camera point
// at the site; once more than coinsToHideHint coins have been paid in, the player has understood
// and the hint goes away. A station already built when the step begins completes the step at
// once (a game resumed after the last coin landed).
class BuildTutorial : public HintableTutorialBase {
public:
    void Setup() override;
    void Undo() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<BuildingController> buildingController;
    int coinsToHideHint = 0;

protected:
    void OnDestroy() override;

    // Coins still missing when the step began.
    int startCoinAmount = 0;

private:
    void HideHintAfterPayments();
    void OnBuilt(BuildingLogic* logic);
    void UnsubscribeAll();

    // The site the hint hider listens to; the controller forgets its site once built.
    engine::Ref<BuildingZone> subscribedZone_;
    engine::Ref<BuildingController> subscribedController_;
};

}  // namespace magicshop
