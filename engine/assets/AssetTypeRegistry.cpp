/*
 * Holds the one registry of asset types, built on first use.
 */
#include "engine/assets/AssetTypeRegistry.h"

namespace engine {

AssetTypeRegistry& AssetTypeRegistry::Instance() {
    static AssetTypeRegistry registry;
    return registry;
}

}  // namespace engine
