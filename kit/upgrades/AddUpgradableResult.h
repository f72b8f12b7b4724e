#pragma once

namespace magicshop {

// What adding an upgradable object to an upgrade system did.
enum class AddUpgradableResult { Failed = -1, Added = 0, AddedAndLevelAlreadyContains = 1 };

}  // namespace magicshop
