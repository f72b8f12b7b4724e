/*
 * Tells a refused caller apart from a type without a permission set.
 */
#pragma once

namespace magicshop {

enum class PermissionStates { HaveAccess = 0, HaveNoAccess = 1, PermissionNotFound = 2 };

}  // namespace magicshop
