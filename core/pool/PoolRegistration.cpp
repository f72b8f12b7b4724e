/*
 * Ties the pool's classes to the type names by which files refer to them.
 */
#include "core/pool/PoolRegistration.h"

#include "core/pool/IPooledObject.h"
#include "core/pool/ObjectPooler.h"
#include "core/pool/PooledObjectsInfo.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"

namespace magicshop {

void RegisterPoolTypes() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    // These strings are what files store, so renaming one breaks the files that already use it.
    components.Register<ObjectPooler>("ObjectPooler");
    components.Register<IPooledObject>("IPooledObject");
    engine::AssetTypeRegistry::Instance().Register<PooledObjectsInfo>("PooledObjectsInfo");
}

}  // namespace magicshop
