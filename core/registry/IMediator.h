#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/registry/IComponents.h"
#include "core/registry/IMediatorInterfaces.h"
#include "core/registry/ISingleComponent.h"
#include "core/registry/ObjectSlot.h"
#include "core/registry/RegisteredList.h"
#include "core/registry/RegistrySearch.h"
#include "core/registry/SetMode.h"
#include "core/registry/TypeId.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// The service registry: objects register under a type and are looked up by exactly that type.
// A type carrying ISingleComponent holds one object, a type carrying IComponents a list. Every
// lookup names its caller (`appealType`, the calling object, may be null), whose most-derived type
// is checked against the looked-up type's permissions. Failures are logged and give -1 or false.
//
// Values are engine objects (components, scene objects: held without ownership, pruned once the
// engine destroys them) or plain objects given as shared pointers (kept while registered). A plain
// object given as a raw pointer is held as is; its owner must keep it alive while it is registered.
class IMediator {
public:
    virtual ~IMediator() = default;

    virtual void SetLock(const TypeId& type, bool lockedState) = 0;

    // Registers `value` under T; returns its slot index, or -1 when refused.
    template <typename T>
    int Add(T* value, SetMode setMode) {
        return AddValue(TypeId::Of<T>(), MarkerOf<T>(), ObjectSlot::From(value), setMode, nullptr, false);
    }
    template <typename T>
    int Add(const std::shared_ptr<T>& value, SetMode setMode) {
        return AddValue(TypeId::Of<T>(), MarkerOf<T>(), ObjectSlot::From(value), setMode, nullptr, false);
    }
    // The same, and only callers of exactly the listed types may look T up from now on.
    template <typename T>
    int Add(T* value, SetMode setMode, const std::vector<TypeId>* permissionTypes) {
        return AddValue(TypeId::Of<T>(), MarkerOf<T>(), ObjectSlot::From(value), setMode, permissionTypes,
                        true);
    }
    template <typename T>
    int Add(const std::shared_ptr<T>& value, SetMode setMode, const std::vector<TypeId>* permissionTypes) {
        return AddValue(TypeId::Of<T>(), MarkerOf<T>(), ObjectSlot::From(value), setMode, permissionTypes,
                        true);
    }

    // The object registered under U. With `loging`, a miss logs "Object of type {0} was not found
    // in the Mediator.". Three forms of out-value: a shared pointer (for engine objects it keeps
    // their memory, not their life), a raw pointer for immediate use, and a checked handle.
    template <typename U, typename T>
    bool GetSingleComponent(const T* appealType, std::shared_ptr<U>& value, bool loging = true) {
        const ObjectSlot* slot = nullptr;
        FindSingle(TypeId::OfObject(appealType), TypeId::Of<U>(), slot, loging);
        value = slot ? slot->Share<U>() : nullptr;
        return value != nullptr;
    }
    template <typename U, typename T>
    bool GetSingleComponent(const T* appealType, U*& value, bool loging = true) {
        const ObjectSlot* slot = nullptr;
        FindSingle(TypeId::OfObject(appealType), TypeId::Of<U>(), slot, loging);
        value = slot ? slot->Get<U>() : nullptr;
        return value != nullptr;
    }
    template <typename U, typename T>
    bool GetSingleComponent(const T* appealType, engine::Ref<U>& value, bool loging = true) {
        U* found = nullptr;
        bool result = GetSingleComponent(appealType, found, loging);
        value.Reset(found);
        return result;
    }

    // The registry's own list of the objects registered under U, pruned of dead members; found
    // also when it is empty.
    template <typename U, typename T>
    bool GetComponents(const T* appealType, RegisteredList<U>& value, bool loging = true) {
        std::shared_ptr<std::vector<ObjectSlot>> members;
        bool found = FindComponents(TypeId::OfObject(appealType), TypeId::Of<U>(),
                                    TypeId::Of<RegisteredList<U>>(), members, loging);
        value = RegisteredList<U>(std::move(members));
        return found;
    }

    // Retries the lookup once per frame (the first attempt at once) until the list has a member
    // or `searchTime` seconds of game time have passed ("Search term timed out for ({0}).").
    template <typename U, typename T>
    RegistrySearch GetComponentsAsync(const T* appealType, std::function<void(RegisteredList<U>)> callback,
                                      float searchTime) {
        TypeId caller = TypeId::OfObject(appealType);
        auto attempt = [this, caller, callback = std::move(callback)]() -> bool {
            std::shared_ptr<std::vector<ObjectSlot>> members;
            if (!FindComponents(caller, TypeId::Of<U>(), TypeId::Of<RegisteredList<U>>(), members, false))
                return false;
            if (!members || members->empty()) return false;
            if (callback) callback(RegisteredList<U>(std::move(members)));
            return true;
        };
        return StartSearch(TypeId::Of<U>(), ObjectSlot::From(appealType), std::move(attempt), searchTime);
    }
    // The same for a single object; the callback receives it once found.
    template <typename U, typename T>
    RegistrySearch GetSingleComponentsAsync(const T* appealType,
                                            std::function<void(std::shared_ptr<U>)> callback,
                                            float searchTime) {
        TypeId caller = TypeId::OfObject(appealType);
        auto attempt = [this, caller, callback = std::move(callback)]() -> bool {
            const ObjectSlot* slot = nullptr;
            FindSingle(caller, TypeId::Of<U>(), slot, false);
            std::shared_ptr<U> item = slot ? slot->Share<U>() : nullptr;
            if (!item) return false;
            if (callback) callback(std::move(item));
            return true;
        };
        return StartSearch(TypeId::Of<U>(), ObjectSlot::From(appealType), std::move(attempt), searchTime);
    }

    // The kind a type's markers give it; -1 when it carries neither.
    template <typename T>
    static constexpr int MarkerOf() {
        constexpr bool many = std::is_base_of_v<IComponents, T>;
        constexpr bool single = std::is_base_of_v<ISingleComponent, T>;
        static_assert(!(many && single),
                      "a registered type carries only one of ISingleComponent and IComponents");
        if constexpr (many) return static_cast<int>(IMediatorInterfaces::IComponents);
        if constexpr (single) return static_cast<int>(IMediatorInterfaces::ISingleComponent);
        return -1;
    }

protected:
    // The untyped operations behind the typed ones above.
    virtual int AddValue(const TypeId& type, int marker, const ObjectSlot& value, SetMode setMode,
                         const std::vector<TypeId>* permissionTypes, bool withPermissions) = 0;
    // `value` is the live object's slot, or null.
    virtual bool FindSingle(const TypeId& caller, const TypeId& type, const ObjectSlot*& value,
                            bool loging) = 0;
    virtual bool FindComponents(const TypeId& caller, const TypeId& type, const TypeId& listType,
                                std::shared_ptr<std::vector<ObjectSlot>>& value, bool loging) = 0;
    virtual RegistrySearch StartSearch(const TypeId& type, const ObjectSlot& caller,
                                       std::function<bool()> attempt, float searchTime) = 0;
};

}  // namespace magicshop
