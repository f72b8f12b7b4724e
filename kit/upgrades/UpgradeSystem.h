#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "core/collections/KeyText.h"
#include "core/collections/OrderedMap.h"
#include "core/collections/SerializedDictionary.h"
#include "core/registry/ObjectSlot.h"
#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "kit/upgrades/IUpgradeSystem.h"
#include "kit/upgrades/IdentifierIsMissing.h"

namespace magicshop {

// The kit's registry of upgradable objects: each object is registered under an identifier, and
// the level of each identifier lives in a dictionary the owner supplies (shared, so that the owner
// saves it with its own data). An upgrade raises the stored level and tells the object.
//
// Objects are held without ownership (or shared, through the shared-pointer form of Add); an
// object that is an engine object and has been destroyed counts as not registered.
// TLevels is any dictionary from T to int with Find and Set (SerializedDictionary, OrderedMap).
template <typename T, typename TLevels = SerializedDictionary<T, int>>
class UpgradeSystem : public IUpgradeSystem<T> {
public:
    static constexpr std::string_view IdentifierIsNull = "Identifier is null.";
    static constexpr std::string_view UpgradableNotFound = "IUpgradable object not found.";
    static constexpr std::string_view AlreadyContains = "{0} already contains object with identifier: {1}";

    UpgradeSystem(std::shared_ptr<TLevels> levels, int baseLevel)
        : registeredUpgradables_(20),
          upgradablesLevels_(levels ? std::move(levels) : std::make_shared<TLevels>()),
          baseLevel_(baseLevel) {}

    // Adds with the system's base level for a new identifier.
    AddUpgradableResult Add(const T& identifier, IUpgradable* upgradable, SetMode setMode) override {
        return Add(identifier, upgradable, baseLevel_, setMode);
    }
    // Registers the object (an identifier already taken keeps its object unless SetMode::Force)
    // and gives a new identifier `customBaseLevel`; a level already stored (loaded from saved
    // data) stays as it is.
    AddUpgradableResult Add(const T& identifier, IUpgradable* upgradable, int customBaseLevel,
                            SetMode setMode) override {
        return AddSlot(identifier, ObjectSlot::From(upgradable), customBaseLevel, setMode);
    }
    // The same for an object the system keeps alive while it is registered.
    AddUpgradableResult Add(const T& identifier, const std::shared_ptr<IUpgradable>& upgradable,
                            int customBaseLevel, SetMode setMode) {
        return AddSlot(identifier, ObjectSlot::From(upgradable), customBaseLevel, setMode);
    }

    // Raises the identifier's stored level by one and calls the object's Upgrade with `level`.
    bool TryUpgrade(const T& identifier, int level) override {
        IUpgradable* upgradable = FindLive(identifier);
        if (upgradable == nullptr) {
            engine::Log::Warning(UpgradableNotFound);
            return false;
        }
        if (int* stored = upgradablesLevels_->Find(identifier)) {
            ++*stored;
        } else {
            upgradablesLevels_->Set(identifier, 1);  // no level yet: it rises from 0
        }
        upgradable->Upgrade(level);
        return true;
    }

    // Tells the object its stored level again (after a load, say); false when no level is
    // stored. The stored level stays as it is: re-applying a saved level is no upgrade.
    bool TryActualizeLevel(const T& identifier) override {
        const int* stored = IdentifierIsMissing(identifier) ? nullptr : upgradablesLevels_->Find(identifier);
        if (stored == nullptr) return false;
        IUpgradable* upgradable = FindLive(identifier);
        if (upgradable == nullptr) {
            engine::Log::Warning(UpgradableNotFound);
            return false;
        }
        upgradable->Upgrade(*stored);
        return true;
    }

    // The stored level: false and 0 when none is stored; false and -1 for a missing identifier.
    bool TryGetLevel(const T& identifier, int& level) override {
        if (IdentifierIsMissing(identifier)) {
            engine::Log::Warning(IdentifierIsNull);
            level = -1;
            return false;
        }
        const int* stored = upgradablesLevels_->Find(identifier);
        level = stored ? *stored : 0;
        return stored != nullptr;
    }

    // The object registered under the identifier.
    bool TryGet(const T& identifier, IUpgradable*& upgradable) {
        upgradable = nullptr;
        if (IdentifierIsMissing(identifier)) {
            engine::Log::Warning(IdentifierIsNull);
            return false;
        }
        upgradable = FindLive(identifier);
        return upgradable != nullptr;
    }

    const std::shared_ptr<TLevels>& Levels() const { return upgradablesLevels_; }
    int BaseLevel() const { return baseLevel_; }

    // The class name of this system (no namespace, no template arguments), as messages name it.
    std::string TypeName() const {
        std::string name = engine::ReadableTypeName(typeid(*this));
        size_t end = name.find('<');
        if (end != std::string::npos) name.resize(end);
        size_t split = name.rfind("::");
        return split == std::string::npos ? name : name.substr(split + 2);
    }

private:
    AddUpgradableResult AddSlot(const T& identifier, ObjectSlot slot, int customBaseLevel, SetMode setMode) {
        if (IdentifierIsMissing(identifier)) {
            engine::Log::Warning(IdentifierIsNull);
            return AddUpgradableResult::Failed;
        }
        ObjectSlot* registered = registeredUpgradables_.Find(identifier);
        if (registered == nullptr) {
            registeredUpgradables_.Add(identifier, std::move(slot));
        } else if (setMode == SetMode::Force || !registered->IsAlive()) {
            // A destroyed object gives its identifier up without a word.
            *registered = std::move(slot);
        } else {
            engine::Log::Warning(engine::FormatMessage(AlreadyContains, {TypeName(), KeyText(identifier)}));
        }
        if (upgradablesLevels_->Find(identifier) != nullptr)
            return AddUpgradableResult::AddedAndLevelAlreadyContains;
        upgradablesLevels_->Set(identifier, customBaseLevel);
        return AddUpgradableResult::Added;
    }

    IUpgradable* FindLive(const T& identifier) const {
        if (IdentifierIsMissing(identifier)) return nullptr;
        const ObjectSlot* registered = registeredUpgradables_.Find(identifier);
        return registered ? registered->Get<IUpgradable>() : nullptr;
    }

    OrderedMap<T, ObjectSlot> registeredUpgradables_;
    std::shared_ptr<TLevels> upgradablesLevels_;
    int baseLevel_;
};

}  // namespace magicshop
