/*
 * Implements the registry behind IMediator's typed calls. Registrations go through AddValue, which
 * picks the single-object or the collection list by the type's marker and then stores any
 * permissions. Lookups must pass MayLookUp before they reach a list. Timed searches make one
 * attempt at once and, if unfinished, are handed to a system of the active scene.
 */
#include "core/registry/MediatorSystem.h"

#include "core/registry/RegistrySearchSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace magicshop {

MediatorSystem::MediatorSystem()
    : iComponents_(TypeId::Of<IComponents>()),
      iSingleComponent_(TypeId::Of<ISingleComponent>()),
      singleComponentList_(30),
      componentList_(25),
      alive_(std::make_shared<int>(0)) {
    typeOfInterfaces_.reserve(64);
}

void MediatorSystem::SetLock(const TypeId& type, bool lockedState) {
    permissionChecker_.SetLock(type, lockedState);
}

// The first successful call for a type fixes its kind; later calls return the remembered one and
// ignore the marker.
bool MediatorSystem::TryFindInterfaceToAdd(const TypeId& type, int marker, IMediatorInterfaces& kind) {
    auto it = typeOfInterfaces_.find(type);
    if (it != typeOfInterfaces_.end()) {
        kind = it->second;
        return true;
    }
    if (marker < 0) {
        engine::Log::Warning(engine::FormatMessage(kNoInterface, {type.FullName()}));
        return false;
    }
    // The cast relies on MarkerOf using the enumerator values: 0 is IComponents, 1 is
    // ISingleComponent, and -1 was turned away above.
    kind = static_cast<IMediatorInterfaces>(marker);
    typeOfInterfaces_.emplace(type, kind);
    return true;
}

int MediatorSystem::AddValue(const TypeId& type, int marker, const ObjectSlot& value, SetMode setMode,
                             const std::vector<TypeId>* permissionTypes, bool withPermissions) {
    if (value.IsNull()) {
        engine::Log::Info(kValueIsNull);
        return -1;
    }
    // Tells a null list passed by a permission overload from the plain overloads, which also pass
    // null but set withPermissions to false.
    if (withPermissions && permissionTypes == nullptr) {
        engine::Log::Info(kPermissionTypesIsNull);
        return -1;
    }
    IMediatorInterfaces kind;
    if (!TryFindInterfaceToAdd(type, marker, kind)) return -1;
    // The index is a position within the chosen list, not a number unique across the registry.
    int index = kind == IMediatorInterfaces::IComponents
                    ? componentList_.Add(type, value, value.Kind())
                    : singleComponentList_.Add(type, value, value.Kind(), setMode);
    // A refused registration (a single type already taken) leaves the registry as it was,
    // permissions included: otherwise any caller could rewrite who may look a service up.
    if (withPermissions && index >= 0) permissionChecker_.SetPermission(type, permissionTypes);
    return index;
}

bool MediatorSystem::MayLookUp(const TypeId& caller, const TypeId& type) {
    // A locked type fails without an access warning, so the caller sees it as an ordinary miss.
    if (permissionChecker_.IsLocked(type)) return false;
    if (permissionChecker_.CheckPermission(caller, type) == PermissionStates::HaveNoAccess) {
        // Logged even when the lookup was made with loging false, since that flag is not passed
        // here.
        engine::Log::Warning(engine::FormatMessage(kNoAccess, {caller.FullName(), type.FullName()}));
        return false;
    }
    return true;
}

void MediatorSystem::NotFoundComponent(const TypeId& type, bool loging) const {
    if (loging) engine::Log::Warning(engine::FormatMessage(kNotFound, {type.FullName()}));
}

bool MediatorSystem::FindSingle(const TypeId& caller, const TypeId& type, const ObjectSlot*& value,
                                bool loging) {
    value = nullptr;
    bool found = MayLookUp(caller, type) && singleComponentList_.TryGet(type, value);
    if (!found) {
        value = nullptr;
        NotFoundComponent(type, loging);
    }
    return found;
}

bool MediatorSystem::FindComponents(const TypeId& caller, const TypeId& type, const TypeId& listType,
                                    std::shared_ptr<std::vector<ObjectSlot>>& value, bool loging) {
    value = nullptr;
    // A refused caller stops at the && and never reaches TryGet, which would prune the list.
    bool found = MayLookUp(caller, type) && componentList_.TryGet(type, value);
    if (!found) {
        value = nullptr;
        // Names the list type the caller asked for, not the element type.
        NotFoundComponent(listType, loging);
    }
    return found;
}

RegistrySearch MediatorSystem::StartSearch(const TypeId& type, const ObjectSlot& caller,
                                           std::function<bool()> attempt, float searchTime) {
    if (searchTime <= 0) {
        engine::Log::Warning(kTimeMessage);
        return RegistrySearch::Completed(false);
    }
    // The attempt holds this registry as a raw pointer, which does not keep it alive, so alive_ is
    // passed along with it.
    auto search =
        std::make_shared<PendingRegistrySearch>(type, caller, alive_, std::move(attempt), searchTime);
    // A search that finishes on its first step needs no scene.
    if (search->Step(engine::Time::DeltaTime())) return search->Result();

    engine::Scene* scene = engine::Scene::Active();
    if (scene == nullptr) {
        engine::Log::Warning(engine::FormatMessage(kNoScene, {type.FullName()}));
        // Without a scene nothing would step the search again, so it is completed as failed
        // instead of staying pending.
        search->Complete(false);
        return search->Result();
    }
    auto* system = scene->GetSystem<RegistrySearchSystem>();
    // The system is added on demand and shared by later searches in the same scene.
    if (system == nullptr) system = scene->AddSystem<RegistrySearchSystem>();
    system->Add(search);
    return search->Result();
}

}  // namespace magicshop
