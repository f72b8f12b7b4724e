#pragma once

namespace magicshop {

// Registers the pool's types for scene, template and asset files: the components ObjectPooler
// and IPooledObject, and the asset type PooledObjectsInfo. More than one call is harmless.
void RegisterPoolTypes();

}  // namespace magicshop
