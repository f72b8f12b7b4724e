#include "app/AppRegistration.h"

#include "core/CoreComponents.h"
#include "engine/animation/AnimationRegistration.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/camera/CameraRegistration.h"
#include "engine/input/InputRegistration.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "game/bootstrap/BootstrapComponents.h"
#include "game/bootstrap/BootstrapInputComponents.h"
#include "game/bootstrap/StartComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/upgrades/UpgradesRegistration.h"
#include "kit/physics/PhysicsListenersRegistration.h"

namespace magicshop::app {

void RegisterAllTypes() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterInputComponents();
    engine::RegisterCameraComponents();
    engine::RegisterNavigationComponents();
    engine::RegisterAnimationTypes();
    engine::RegisterParticleTypes();
    engine::RegisterRenderComponents();
    RegisterCoreComponents();
    RegisterPhysicsListenerComponents();
    RegisterBootstrapComponents();
    RegisterBootstrapInputComponents();
    RegisterStartComponents();
    RegisterPlayerComponents();
    RegisterUpgradesComponents();
}

}  // namespace magicshop::app
