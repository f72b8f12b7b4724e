/*
 * Hands out copies of configured object templates and takes them back for reuse. Instance finds
 * the scene's pooler or creates one, and InitPool gives each configured kind a container and a
 * Pool of inactive copies. GetObject activates an idle copy, or a new one from InstantiateObject
 * when none is left; TrySendToPool reads the kind from the object's IPooledObject, queues the
 * object and deactivates it. Both run InitPool first if it has not run yet, since they look up
 * pools_, which it fills.
 */
#include "core/pool/ObjectPooler.h"

#include <string>
#include <typeinfo>

#include "core/pool/IPooledObject.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/ShortTypeName.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace magicshop {

namespace {

// The object's IPooledObject. The pool's own is exactly of that type, and an exact type test is
// much cheaper than the cast GetComponent makes for each component, on every return.
IPooledObject* FindPooledObject(const engine::GameObject& object) {
    for (const auto& component : object.Components())
        if (typeid(*component) == typeid(IPooledObject) && !component->IsDestroyed())
            return static_cast<IPooledObject*>(component.get());
    // Reached when no component is exactly an IPooledObject; a type derived from it fails the
    // typeid test above and can still be found here.
    return object.GetComponent<IPooledObject>();
}

}  // namespace

engine::Ref<ObjectPooler> ObjectPooler::instance;

ObjectPooler* ObjectPooler::Instance() {
    // The handle stops being alive when its pooler is destroyed, so the next call searches the
    // active scene again.
    if (instance.IsAlive()) return instance.Get();
    engine::Scene* scene = engine::Scene::Active();
    if (scene == nullptr) {
        engine::Log::Error(NoActiveScene);
        return nullptr;
    }
    if (ObjectPooler* placed = scene->FindObjectOfType<ObjectPooler>()) {
        instance.Reset(placed);
        // A pooler placed in the scene can be asked for before its own Start, so its pools are
        // built here; Start then finds them ready.
        if (!placed->isInitialized_) placed->InitPool();
    }
    if (!instance.IsAlive()) Init(*scene);
    return instance.Get();
}

ObjectPooler* ObjectPooler::Init(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject(std::string(PoolerObjectName));
    auto* pooler = object->AddComponent<ObjectPooler>();
    // Set before InitPool, so that a call to Instance made while the copies are created finds this
    // pooler and does not build a second one.
    instance.Reset(pooler);
    // The asset type must be known before its file is read, whoever set up the app.
    RegisterPoolTypes();
    // An asset of another type at that path counts as none.
    pooler->pooledObjectsInfo.Reset(
        engine::AssetDatabase::Instance().Load<PooledObjectsInfo>(PooledObjectsInfoPath));
    if (!pooler->pooledObjectsInfo)
        engine::Log::Warning(engine::FormatMessage(ConfigurationNotFound, {PooledObjectsInfoPath}));
    // A missing configuration has just been reported above, so InitPool is told not to warn again.
    pooler->InitPool(false);
    return pooler;
}

void ObjectPooler::Start() {
    if (!isInitialized_) InitPool();
    // The pooler that starts last takes over the shared handle, even from one that is still alive.
    instance.Reset(this);
}

void ObjectPooler::InitPool(bool reportMissingConfiguration) {
    // isInitialized_ is set only at the end, so initializing_ is what stops a call that comes back
    // here while copies are being made from building the containers again.
    if (isInitialized_ || initializing_) return;
    initializing_ = true;
    if (pooledObjectsInfo) {
        for (const ObjectInfo& info : pooledObjectsInfo->list) {
            // Containers are plain empty objects under the pooler, one per kind.
            engine::GameObject* container = GetScene().CreateGameObject(
                PooledObjectTypeName(info.type) + std::string(PoolSuffix), transform());
            // A kind listed twice ends with the later pool.
            Pool& pool = pools_.insert_or_assign(info.type, Pool(container->transform())).first->second;
            // With startNumber 20 the pool begins with 20 idle copies, and a 21st GetObject
            // without a return in between makes a new one. With 0 the pool exists but is empty,
            // and GetObject makes copies on demand.
            for (int i = 0; i < info.startNumber; ++i) {
                engine::GameObject* copy = InstantiateObject(info.type, container->transform());
                if (copy == nullptr) break;  // the kind cannot be copied; reported once
                pool.Enqueue(*copy);
            }
        }
    } else if (reportMissingConfiguration) {
        engine::Log::Warning(NoConfiguration);
    }
    initializing_ = false;
    isInitialized_ = true;
}

engine::GameObject* ObjectPooler::InstantiateObject(PooledObjectType type, engine::Transform* parent) {
    const ObjectInfo* info = nullptr;
    if (pooledObjectsInfo)
        for (const ObjectInfo& candidate : pooledObjectsInfo->list)
            if (candidate.type == type) {
                // The first entry of a kind supplies the template.
                info = &candidate;
                break;
            }
    if (info == nullptr) {
        engine::Log::Error(engine::FormatMessage(KindNotConfigured, {PooledObjectTypeName(type)}));
        return nullptr;
    }
    if (!info->objectTemplate) {
        engine::Log::Error(engine::FormatMessage(KindWithoutTemplate, {PooledObjectTypeName(type)}));
        return nullptr;
    }
    // The template's own errors are logged by the copy.
    engine::GameObject* copy = GetScene().Instantiate(*info->objectTemplate, parent);
    if (copy == nullptr) return nullptr;
    auto* pooled = copy->GetComponent<IPooledObject>();
    if (pooled == nullptr) pooled = copy->AddComponent<IPooledObject>();
    // Overwrites the kind a template's own component may carry, so that the copy goes back to the
    // pool it was made for.
    pooled->SetType(type);
    copy->SetActive(false);
    return copy;
}

engine::GameObject* ObjectPooler::GetObject(PooledObjectType type) {
    if (!isInitialized_) InitPool();
    auto it = pools_.find(type);
    if (it == pools_.end()) {
        engine::Log::Error(engine::FormatMessage(KindNotConfigured, {PooledObjectTypeName(type)}));
        return nullptr;
    }
    engine::Transform* container = it->second.Container().Get();
    engine::GameObject* object = nullptr;
    if (it->second.IsEmpty()) {
        object = InstantiateObject(type, container);
    } else {
        object = it->second.Dequeue().Get();
        // Destroyed by someone else while idle: replaced by a new copy.
        if (object == nullptr) object = InstantiateObject(type, container);
    }
    // The reason was logged where the copy failed; callers must expect null.
    if (object == nullptr) return nullptr;
    object->SetActive(true);
    return object;
}

bool ObjectPooler::TrySendToPool(const engine::Ref<engine::GameObject>& obj) {
    static const std::string objectTypeName = ShortTypeNameOf<engine::GameObject>();
    engine::GameObject* object = obj.Get();
    if (object == nullptr) {
        engine::Log::Warning(engine::FormatMessage(ObjectIsNullFailedReturn, {objectTypeName}));
        return false;
    }
    IPooledObject* pooled = FindPooledObject(*object);
    if (pooled == nullptr) {
        static const std::string interfaceName = ShortTypeNameOf<IPooledObject>();
        engine::Log::Warning(
            engine::FormatMessage(ObjectHasNoInterfaceFailedReturn, {objectTypeName, interfaceName}));
        return false;
    }
    // An object that carries its own IPooledObject can be returned before anything was taken from
    // the pool.
    if (!isInitialized_) InitPool();
    auto it = pools_.find(pooled->Type());
    if (it == pools_.end()) {
        engine::Log::Warning(
            engine::FormatMessage(KindNotConfiguredFailedReturn, {PooledObjectTypeName(pooled->Type())}));
        return false;
    }
    // Without this test a second return would queue the object twice, and two later GetObject
    // calls would hand the same object to two users.
    if (it->second.Contains(*object)) {
        engine::Log::Warning(PoolContainsObject);
        return false;
    }
    // Queued before it is deactivated, so a second return made during SetActive is turned away by
    // the Contains test above.
    it->second.Enqueue(*object);
    object->SetActive(false);
    return true;
}

// Unlike GetObject, this does not run InitPool; until that has run there is no pool to find and
// the result is null.
const Pool* ObjectPooler::FindPool(PooledObjectType type) const {
    auto it = pools_.find(type);
    return it == pools_.end() ? nullptr : &it->second;
}

void ObjectPooler::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "pooledObjectsInfo", pooledObjectsInfo);
}

}  // namespace magicshop
