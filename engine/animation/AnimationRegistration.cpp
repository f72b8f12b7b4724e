/*
 * Makes the animation component and asset type known to the engine's registries under the names
 * that saved files use for them.
 */
#include "engine/animation/AnimationRegistration.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
    ComponentRegistry::Instance().Register<Animator>("Animator");
    AssetTypeRegistry::Instance().Register<AnimatorController>("AnimatorController");
}

}  // namespace engine
