#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/registry/ComponentList.h"
#include "core/registry/IMediator.h"
#include "core/registry/PermissionChecker.h"
#include "core/registry/SingleComponentList.h"

namespace magicshop {

// The registry. Entries are never removed on request: a dead single object is cleared when it is
// next looked up, dead members of a list are dropped at every lookup of the list, and slots are
// never moved, so every index handed out stays valid.
class MediatorSystem final : public IMediator {
public:
    MediatorSystem();

    void SetLock(const TypeId& type, bool lockedState) override;

    static constexpr const char* kTypeIsNull = "Type is null.";
    static constexpr const char* kValueIsNull = "Value is null.";
    static constexpr const char* kPermissionTypesIsNull = "PermissionTypes is null.";
    static constexpr const char* kTimeMessage = "Search time is zero or less than zero.";
    static constexpr const char* kNoInterface = "Not implemented interface for the mediator. {0}";
    static constexpr const char* kNoAccess = "Have No Access {0} -> {1}";
    static constexpr const char* kNotFound = "Object of type {0} was not found in the Mediator.";
    static constexpr const char* kNoScene = "Search for ({0}) cannot wait: there is no active scene.";

protected:
    int AddValue(const TypeId& type, int marker, const ObjectSlot& value, SetMode setMode,
                 const std::vector<TypeId>* permissionTypes, bool withPermissions) override;
    bool FindSingle(const TypeId& caller, const TypeId& type, const ObjectSlot*& value, bool loging) override;
    bool FindComponents(const TypeId& caller, const TypeId& type, const TypeId& listType,
                        std::shared_ptr<std::vector<ObjectSlot>>& value, bool loging) override;
    RegistrySearch StartSearch(const TypeId& type, const ObjectSlot& caller, std::function<bool()> attempt,
                               float searchTime) override;

private:
    // Finds (and caches) the kind of a type from its markers; false, with a warning, when it has none.
    bool TryFindInterfaceToAdd(const TypeId& type, int marker, IMediatorInterfaces& kind);
    // The lock and permission checks shared by both lookups; false when the lookup is refused.
    bool MayLookUp(const TypeId& caller, const TypeId& type);
    void NotFoundComponent(const TypeId& type, bool loging) const;

    TypeId iComponents_;
    TypeId iSingleComponent_;
    SingleComponentList singleComponentList_;
    ComponentList componentList_;
    PermissionChecker permissionChecker_;
    std::unordered_map<TypeId, IMediatorInterfaces, TypeIdHash> typeOfInterfaces_;
    // Pending asynchronous lookups hold this weakly: they end when the registry is gone.
    std::shared_ptr<const void> alive_;
};

}  // namespace magicshop
