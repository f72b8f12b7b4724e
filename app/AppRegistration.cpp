/*
 * Gathers the registration calls of the engine, the shared kits, the game and its services into
 * one function, so that start-up needs a single call. It keeps no state of its own; each call
 * hands over to the module that owns the types.
 */
#include "app/AppRegistration.h"

#include "core/CoreComponents.h"
#include "core/debug/DebugRegistration.h"
#include "core/pool/PoolRegistration.h"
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
#include "game/coins/CoinsRegistration.h"
#include "game/customers/CustomersRegistration.h"
#include "game/player/FixedStorageComponents.h"
#include "game/player/InteractionComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/production/BuildingComponents.h"
#include "game/production/FireplaceComponents.h"
#include "game/production/ProductionComponents.h"
#include "game/ui/UiComponents.h"
#include "game/tutorials/TutorialComponents.h"
#include "game/ui/ShopComponents.h"
#include "game/upgrades/UpgradesRegistration.h"
#include "kit/generators/GeneratorsRegistration.h"
#include "kit/physics/PhysicsListenersRegistration.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/ZonesRegistration.h"
#include "services/ServiceComponents.h"

namespace magicshop::app {

// The header's reason for this step is that levels and assets refer to types by name, so it
// belongs before the first level is loaded. A new group of types needs its header included above
// and its call in this list, or this function will not register it. Nothing is returned, so a
// caller learns of no failure from here.
void RegisterAllTypes() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterInputComponents();
    engine::RegisterCameraComponents();
    engine::RegisterNavigationComponents();
    engine::RegisterAnimationTypes();
    engine::RegisterParticleTypes();
    engine::RegisterRenderComponents();
    // The engine's calls above are qualified; from here on the names are found by ordinary lookup
    // outwards from magicshop::app.
    RegisterCoreComponents();
    RegisterDebugComponents();
    RegisterPoolTypes();
    RegisterPhysicsListenerComponents();
    RegisterResourceTypes();
    RegisterZoneComponents();
    RegisterGeneratorComponents();
    // The game's own groups start here, after the engine, core and kit groups.
    RegisterBootstrapComponents();
    RegisterBootstrapInputComponents();
    RegisterStartComponents();
    RegisterPlayerComponents();
    RegisterInteractionComponents();
    RegisterFixedStorageComponents();
    RegisterProductionComponents();
    RegisterBuildingComponents();
    RegisterFireplaceComponents();
    RegisterUpgradesComponents();
    RegisterUiComponents();
    RegisterShopComponents();
    RegisterCoinComponents();
    RegisterCustomerComponents();
    RegisterTutorialComponents();
    RegisterServiceComponents();
}

}  // namespace magicshop::app
