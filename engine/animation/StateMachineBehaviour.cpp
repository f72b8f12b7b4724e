/*
 * Holds the one registry instance, created on first use.
 */
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Instance() {
    static StateMachineBehaviourRegistry registry;
    return registry;
}

}  // namespace engine
