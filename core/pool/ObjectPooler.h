#pragma once
#include <string_view>
#include <unordered_map>

#include "core/pool/Pool.h"
#include "core/pool/PooledObjectType.h"
#include "core/pool/PooledObjectsInfo.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
}

namespace magicshop {

// The one pool of reusable scene objects: items, coins, customers and bags come from here and go
// back here instead of being created and destroyed during play. One pool per configured kind is
// filled with `startNumber` copies of the kind's object template when the pools are built; a
// request to an empty pool makes a new copy, which joins the pool when it is returned.
//
// The pooler is found or made on the first use of Instance(): a pooler placed in the scene (which
// also builds its pools when the scene starts) or else a new "ObjectPooler" object configured from
// the asset "ObjectPooler/PooledObjectsInfoAsset". Idle objects are inactive and stay where they
// were returned; handed-out objects are not tracked.
class ObjectPooler : public engine::Component {
public:
    static constexpr std::string_view PoolSuffix = "Pool";
    static constexpr std::string_view PoolContainsObject = "The pool already contains the target.";
    static constexpr std::string_view ObjectHasNoInterfaceFailedReturn =
        "{0} has no interface {1}. The return to the pool failed.";
    static constexpr std::string_view ObjectIsNullFailedReturn =
        "{0} is null. The return to the pool failed.";
    static constexpr std::string_view PooledObjectsInfoPath = "ObjectPooler/PooledObjectsInfoAsset";
    static constexpr std::string_view PoolerObjectName = "ObjectPooler";

    // Configuration errors; the pool keeps working for the kinds it has.
    static constexpr std::string_view NoActiveScene =
        "ObjectPooler.Instance needs an active scene to find or create the pooler in.";
    static constexpr std::string_view ConfigurationNotFound =
        "No PooledObjectsInfo was found at the resource path \"{0}\"; the pooler has no pools.";
    static constexpr std::string_view NoConfiguration =
        "ObjectPooler has no PooledObjectsInfo; it has no pools.";
    static constexpr std::string_view KindNotConfigured =
        "There is no pool of {0}: the kind is not configured.";
    static constexpr std::string_view KindWithoutTemplate =
        "The pooled objects configuration has no object template for {0}.";
    static constexpr std::string_view KindNotConfiguredFailedReturn =
        "There is no pool of {0}. The return to the pool failed.";

    ObjectPooler() { RequestFrameCalls(0); }

    // The pooler of the active scene, found or created on first use; null (with an error) when
    // there is no active scene.
    static ObjectPooler* Instance();

    // An active object of the kind, from the head of the kind's queue or newly copied when the
    // queue is empty or its head was destroyed meanwhile. It is neither moved nor re-parented.
    // Null, with an error, for a kind that is not configured or cannot be copied.
    engine::GameObject* GetObject(PooledObjectType type);

    // Puts the object at the tail of its kind's queue and deactivates it. False, with a warning,
    // when it is missing, carries no IPooledObject, or is already idle.
    bool TrySendToPool(const engine::Ref<engine::GameObject>& obj);

    bool IsInitialized() const { return isInitialized_; }
    // The pool of a kind; null when the kind is not configured.
    const Pool* FindPool(PooledObjectType type) const;

    // Editor setting of a pooler placed in the scene; the created pooler loads it.
    engine::AssetRef<PooledObjectsInfo> pooledObjectsInfo;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    static ObjectPooler* Init(engine::Scene& scene);
    // A created pooler reports a missing configuration asset itself, by its path.
    void InitPool(bool reportMissingConfiguration = true);
    engine::GameObject* InstantiateObject(PooledObjectType type, engine::Transform* parent);

    std::unordered_map<PooledObjectType, Pool> pools_;
    bool isInitialized_ = false;
    bool initializing_ = false;  // copies made while building may ask for the pooler

    static engine::Ref<ObjectPooler> instance;
};

}  // namespace magicshop
