#pragma once
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/registry/PermissionStates.h"
#include "core/registry/TypeId.h"

namespace magicshop {

// Who may look up what. A looked-up type with a permission set may be looked up only by callers
// of exactly the listed types; a type without one is open to every caller. A locked type cannot
// be looked up at all.
class PermissionChecker {
public:
    using TypeSet = std::unordered_set<TypeId, TypeIdHash>;

    PermissionChecker();

    // The permission set of `type` becomes exactly `types` (null or empty `types` changes nothing).
    void SetPermission(const TypeId& type, const std::vector<TypeId>* types);
    void SetLock(const TypeId& type, bool lockedState);
    PermissionStates CheckPermission(const TypeId& appealType, const TypeId& checkType) const;
    bool IsLocked(const TypeId& type) const;

    static TypeSet CreatePermissions(const std::vector<TypeId>& types);

    static constexpr const char* kAppealTypeIsNull = "AppealType is null.";
    static constexpr const char* kCheckTypeIsNull = "CheckType is null";
    static constexpr const char* kTypeIsNull = "Type is null.";
    static constexpr const char* kTypesIsNull = "Types is null.";

private:
    std::unordered_map<TypeId, TypeSet, TypeIdHash> permissions_;
    std::unordered_map<TypeId, bool, TypeIdHash> lockedPermissions_;
};

}  // namespace magicshop
