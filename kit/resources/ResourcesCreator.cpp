/*
 * Rekeys the type table by plain name, builds the pool-backed module on that copy and publishes
 * the creator in the service registry. Later changes to the caller's table do not reach an
 * existing creator.
 */
#include "kit/resources/ResourcesCreator.h"

#include "core/registry/MC.h"

namespace magicshop {

ResourcesCreator::ResourcesCreator(const SerializedDictionary<ResourceType, PooledObjectType>& typesMatching)
    : module_(ByName(typesMatching)) {}

ResourcesCreator::Module::Matching ResourcesCreator::ByName(
    const SerializedDictionary<ResourceType, PooledObjectType>& typesMatching) {
    Module::Matching byName;
    for (const auto& [type, kind] : typesMatching) byName.Add(type.Value(), kind);
    return byName;
}

std::shared_ptr<ResourcesCreator> ResourcesCreator::Create(
    const SerializedDictionary<ResourceType, PooledObjectType>& typesMatching) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<ResourcesCreator> creator(new ResourcesCreator(typesMatching));
    MC::Instance()->Add<ResourcesCreator>(creator, SetMode::Force);
    return creator;
}

}  // namespace magicshop
