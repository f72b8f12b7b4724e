#pragma once
#include "engine/routines/Routine.h"
#include "engine/scene/Ref.h"
#include "game/player/Player.h"
#include "game/ui/UIController.h"
#include "kit/physics/TriggerListener.h"

namespace magicshop {

// The shop's trigger volume in the world: a player who stops inside it opens the shop view; one
// who walks through does not. Each entry of the player starts one wait for it to stand still;
// any body leaving stops the last wait started.
class ShopOpenerTriggerListener : public TriggerListener {
public:
    ShopOpenerTriggerListener() { RequestFrameCalls(0); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnter(engine::Collider& other);
    void OnExit(engine::Collider& other);
    engine::Routine CheckPlayerStop(engine::Ref<Player> player);

    engine::Ref<UIController> uiController;
    engine::RoutineHandle checkingPlayerStopRoutine;
    bool hasRoutine = false;
};

}  // namespace magicshop
