#pragma once

namespace magicshop {

// Registers the resource model's types for scene, template and asset files: the component
// Resource and the asset types PaymentConfig and ResourceTypesConfig. More than one call is
// harmless.
void RegisterResourceTypes();

}  // namespace magicshop
