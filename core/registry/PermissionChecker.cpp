/*
 * Answers who may look up a type from two separate tables keyed by the looked-up type: its set of
 * allowed callers and its lock flag. CheckPermission reads only the first and IsLocked only the
 * second, so a full answer needs both. The setters log a null argument and leave the tables as
 * they were.
 */
#include "core/registry/PermissionChecker.h"

#include "engine/base/Log.h"

namespace magicshop {

PermissionChecker::PermissionChecker() {
    permissions_.reserve(20);
    lockedPermissions_.reserve(20);
}

void PermissionChecker::SetPermission(const TypeId& type, const std::vector<TypeId>* types) {
    if (type.IsNull()) {
        engine::Log::Info(kTypeIsNull);
        return;
    }
    if (types == nullptr) {
        engine::Log::Info(kTypesIsNull);
        return;
    }
    if (types->empty()) return;
    // Assignment replaces the earlier set: after {A} and then {B}, only B is allowed.
    permissions_[type] = CreatePermissions(*types);
}

void PermissionChecker::SetLock(const TypeId& type, bool lockedState) {
    if (type.IsNull()) {
        engine::Log::Info(kTypeIsNull);
        return;
    }
    lockedPermissions_[type] = lockedState;
}

PermissionStates PermissionChecker::CheckPermission(const TypeId& appealType, const TypeId& checkType) const {
    if (appealType.IsNull()) {
        engine::Log::Info(kAppealTypeIsNull);
        return PermissionStates::PermissionNotFound;
    }
    if (checkType.IsNull()) {
        engine::Log::Info(kCheckTypeIsNull);
        return PermissionStates::PermissionNotFound;
    }
    auto it = permissions_.find(checkType);
    // No entry at all gives PermissionNotFound, while an entry that lacks the caller gives
    // HaveNoAccess.
    if (it == permissions_.end()) return PermissionStates::PermissionNotFound;
    return it->second.count(appealType) > 0 ? PermissionStates::HaveAccess : PermissionStates::HaveNoAccess;
}

bool PermissionChecker::IsLocked(const TypeId& type) const {
    if (lockedPermissions_.empty()) return false;
    auto it = lockedPermissions_.find(type);
    // An unlocked type can stay in the map with false, so being present does not mean being
    // locked.
    return it != lockedPermissions_.end() && it->second;
}

PermissionChecker::TypeSet PermissionChecker::CreatePermissions(const std::vector<TypeId>& types) {
    return TypeSet(types.begin(), types.end());
}

}  // namespace magicshop
