#pragma once
#include <functional>

namespace magicshop {

class UpgradeData;

// Picks upgrades out of the upgrade pool.
using UpgradeMatcher = std::function<bool(const UpgradeData&)>;

}  // namespace magicshop
