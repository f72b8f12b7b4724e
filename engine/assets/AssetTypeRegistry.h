#pragma once
#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FactoryRegistry.h"

namespace engine {

// The asset types asset files can name ({"type": "Name", ...}); registered like components (see
// ComponentRegistry). Object templates ("ObjectTemplate") are known to the AssetDatabase itself.
class AssetTypeRegistry final : public FactoryRegistry<Asset> {
public:
    static AssetTypeRegistry& Instance();

private:
    AssetTypeRegistry() : FactoryRegistry<Asset>("Asset type") {}
};

}  // namespace engine

// Registers an asset type at static initialisation; same caveat as ENGINE_REGISTER_COMPONENT.
#define ENGINE_REGISTER_ASSET(Type, name)                                        \
    static const bool ENGINE_REGISTRY_CONCAT(engineRegisteredAsset_, __LINE__) = \
        ::engine::AssetTypeRegistry::Instance().Register<Type>(name)
