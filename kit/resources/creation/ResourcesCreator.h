#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "core/collections/KeyText.h"
#include "core/collections/SerializedDictionary.h"
#include "core/pool/ObjectPooler.h"
#include "core/pool/PooledObjectType.h"
#include "core/pool/ShortTypeName.h"
#include "core/registry/ISingleComponent.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace magicshop::creation {

// Makes objects of a component type from the object pool: each key of `typesMatching` names the
// pool that supplies its objects. Taking an object activates it; giving it back deactivates it.
// The resource-type creator (magicshop::ResourcesCreator) is built on this one.
template <typename TComponent, typename TMatcher>
class ResourcesCreator : public ISingleComponent {
public:
    using Matching = SerializedDictionary<TMatcher, PooledObjectType>;

    static constexpr std::string_view NotContainsDefinition = "{0} not contains definition for {1}";
    static constexpr std::string_view TypesMatchingName = "typesMatching";

    explicit ResourcesCreator(Matching typesMatching)
        : typesMatching_(std::move(typesMatching)),
          pooler_(ObjectPooler::Instance()),
          objectDoesntContainsComponent_(engine::FormatMessage("Object doesn`t contains Interface for {0}.",
                                                               {ShortTypeNameOf<TComponent>()})) {}

    // The component of an object from the key's pool; null when the object has none (without a
    // message), and null with an error when the key is not in the table.
    TComponent* GetResource(const TMatcher& type) {
        const PooledObjectType* kind = typesMatching_.Find(type);
        if (kind == nullptr) {
            engine::Log::Error(MissingKeyMessage(type));
            return nullptr;
        }
        engine::GameObject* object = TakeFromPool(*kind);
        return object ? object->template GetComponent<TComponent>() : nullptr;
    }

    // The same, with warnings: a key not in the table, or an object without the component (that
    // object stays out of the pool, active).
    bool TryGetResource(const TMatcher& type, TComponent*& resource) {
        resource = nullptr;
        const PooledObjectType* kind = typesMatching_.Find(type);
        if (kind == nullptr) {
            engine::Log::Warning(MissingKeyMessage(type));
            return false;
        }
        engine::GameObject* object = TakeFromPool(*kind);
        if (object == nullptr) return false;  // the pool has said why
        resource = object->template GetComponent<TComponent>();
        if (resource == nullptr) {
            engine::Log::Warning(objectDoesntContainsComponent_);
            return false;
        }
        return true;
    }

    // Gives the object back to its pool, which deactivates it (the pool's warnings apply).
    void DestroyResource(const engine::Ref<engine::GameObject>& target) {
        if (ObjectPooler* pooler = Pooler()) pooler->TrySendToPool(target);
    }

    // "Object doesn`t contains Interface for <component type>."
    const std::string& ObjectDoesntContainsComponent() const { return objectDoesntContainsComponent_; }
    const Matching& TypesMatching() const { return typesMatching_; }

private:
    static std::string MissingKeyMessage(const TMatcher& type) {
        return engine::FormatMessage(NotContainsDefinition, {TypesMatchingName, KeyText(type)});
    }

    // The pooler taken at construction; once it is gone (its scene was unloaded) the pooler of
    // the active scene.
    ObjectPooler* Pooler() {
        if (!pooler_.IsAlive()) pooler_.Reset(ObjectPooler::Instance());
        return pooler_.Get();
    }

    engine::GameObject* TakeFromPool(PooledObjectType kind) {
        ObjectPooler* pooler = Pooler();
        return pooler ? pooler->GetObject(kind) : nullptr;
    }

    Matching typesMatching_;
    engine::Ref<ObjectPooler> pooler_;
    std::string objectDoesntContainsComponent_;
};

}  // namespace magicshop::creation
