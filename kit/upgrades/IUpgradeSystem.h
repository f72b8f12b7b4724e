/*
 * Declares an abstract registry keyed by identifiers of type T, under which objects are added and
 * their levels then raised or read. Add answers with a scoped enum, which must be compared by name
 * because it does not convert to bool.
 */
#pragma once
#include "core/registry/ISingleComponent.h"
#include "core/registry/SetMode.h"
#include "kit/upgrades/AddUpgradableResult.h"
#include "kit/upgrades/IUpgradable.h"

namespace magicshop {

// A registry of upgradable objects by identifier, with a level per identifier.
template <typename T>
class IUpgradeSystem : public ISingleComponent {
public:
    virtual AddUpgradableResult Add(const T& identifier, IUpgradable* upgradable, SetMode setMode) = 0;
    virtual AddUpgradableResult Add(const T& identifier, IUpgradable* upgradable, int customBaseLevel,
                                    SetMode setMode) = 0;
    virtual bool TryUpgrade(const T& identifier, int level) = 0;
    virtual bool TryActualizeLevel(const T& identifier) = 0;
    // The level comes back through the reference, leaving the return value to tell success.
    virtual bool TryGetLevel(const T& identifier, int& level) = 0;
};

}  // namespace magicshop
