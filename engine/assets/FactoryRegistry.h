#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Object.h"

namespace engine {

// Factories of one family of engine types (components, assets) by the name files use for them.
// A name stands for one type; registering the same pair again is harmless, so registration
// functions may run more than once (the app and every test call them).
template <typename Base>
class FactoryRegistry {
public:
    using Factory = std::function<std::shared_ptr<Base>()>;

    explicit FactoryRegistry(std::string family) : family_(std::move(family)) {}
    FactoryRegistry(const FactoryRegistry&) = delete;
    FactoryRegistry& operator=(const FactoryRegistry&) = delete;

    template <typename T>
    bool Register(std::string name) {
        static_assert(std::is_base_of_v<Base, T>, "registered types derive from the family's base");
        static_assert(std::is_default_constructible_v<T>, "registered types are made without arguments");
        return Add(std::move(name), typeid(T), TypeNameOf<T>(), [] { return std::make_shared<T>(); });
    }

    // False (and an error) when the name is empty or already stands for another type.
    bool Add(std::string name, std::type_index type, std::string typeName, Factory factory) {
        if (name.empty()) {
            Log::Error(family_ + " registration without a name for " + typeName);
            return false;
        }
        auto it = byName_.find(name);
        if (it != byName_.end()) {
            if (it->second.type == type) return true;
            Log::Error(family_ + " name \"" + name + "\" is already registered for " + it->second.typeName +
                       "; " + typeName + " was not registered");
            return false;
        }
        byType_.emplace(type, name);  // a type registered under two names is written with the first
        byName_.emplace(std::move(name), Entry{type, std::move(typeName), std::move(factory)});
        return true;
    }

    // A new object of the named type; null when the name is unknown.
    std::shared_ptr<Base> Create(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.factory();
    }
    bool Contains(std::string_view name) const { return byName_.find(name) != byName_.end(); }

    // The name the object's concrete type is registered under; empty when it is not registered.
    std::string NameOf(const Base& object) const {
        auto it = byType_.find(std::type_index(typeid(object)));
        return it == byType_.end() ? std::string() : it->second;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(byName_.size());
        for (const auto& entry : byName_) names.push_back(entry.first);
        return names;
    }

private:
    struct Entry {
        std::type_index type;
        std::string typeName;
        Factory factory;
    };

    std::string family_;
    std::map<std::string, Entry, std::less<>> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace engine
