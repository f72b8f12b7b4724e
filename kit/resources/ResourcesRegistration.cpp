/*
 * Splits the types between two registries: Resource is a component and goes to the component
 * registry, while the two configs are assets and go to the asset type registry. The strings are
 * the names files use.
 */
#include "kit/resources/ResourcesRegistration.h"

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourceTypesConfig.h"

namespace magicshop {

void RegisterResourceTypes() {
    engine::ComponentRegistry::Instance().Register<Resource>("Resource");
    engine::AssetTypeRegistry& assets = engine::AssetTypeRegistry::Instance();
    assets.Register<PaymentConfig>("PaymentConfig");
    assets.Register<ResourceTypesConfig>("ResourceTypesConfig");
}

}  // namespace magicshop
