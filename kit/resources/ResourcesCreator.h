#pragma once
#include <memory>
#include <string>

#include "core/collections/SerializedDictionary.h"
#include "core/pool/PooledObjectType.h"
#include "core/registry/ISingleComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/resources/creation/ResourcesCreator.h"

namespace magicshop {

// Makes resource items of a kind from the object pool, and gives them back. Made from a table of
// resource types to pooled kinds; it registers itself in the service registry, replacing any
// earlier creator, so generators and storages find it there.
class ResourcesCreator : public ISingleComponent {
public:
    using Module = creation::ResourcesCreator<IBaseResource, std::string>;

    // Copies the table keyed by the types' names, builds the module on it and registers the new
    // creator (SetMode::Force). The registry keeps it alive while it is registered.
    static std::shared_ptr<ResourcesCreator> Create(
        const SerializedDictionary<ResourceType, PooledObjectType>& typesMatching);

    bool TryGet(const ResourceType& type, IBaseResource*& resource) {
        return module_.TryGetResource(type.Value(), resource);
    }
    IBaseResource* Get(const ResourceType& type) { return module_.GetResource(type.Value()); }
    void Destroy(const engine::Ref<engine::GameObject>& target) { module_.DestroyResource(target); }

    const Module& GetModule() const { return module_; }

private:
    explicit ResourcesCreator(const SerializedDictionary<ResourceType, PooledObjectType>& typesMatching);

    static Module::Matching ByName(const SerializedDictionary<ResourceType, PooledObjectType>& typesMatching);

    Module module_;
};

}  // namespace magicshop
