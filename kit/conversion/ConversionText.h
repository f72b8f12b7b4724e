#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "core/collections/KeyText.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// An object as the conversion module's messages show it: numbers and texts as they are, values
// with ToString() through it, engine objects as "<name> (<type>)" (a component by its scene
// object's name), missing pointers and handles as "null", anything else by its type name.
template <typename T>
std::string ConversionText(const T& value);

namespace conversion_detail {
inline std::string EngineObjectText(const engine::Object& object) {
    const std::string* name = &object.Name();
    if (const auto* component = dynamic_cast<const engine::Component*>(&object))
        if (component->gameObject() != nullptr) name = &component->gameObject()->Name();
    return *name + " (" + object.TypeName() + ")";
}

template <typename P>
std::string PointeeText(const P* pointer) {
    if (pointer == nullptr) return "null";
    if constexpr (std::is_base_of_v<engine::Object, P>) {
        return EngineObjectText(*pointer);
    } else if constexpr (std::is_polymorphic_v<P>) {
        if (const auto* object = dynamic_cast<const engine::Object*>(pointer))
            return EngineObjectText(*object);
        return ConversionText(*pointer);
    } else {
        return ConversionText(*pointer);
    }
}

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<engine::Ref<T>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace conversion_detail

template <typename T>
std::string ConversionText(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return conversion_detail::PointeeText(value);
    } else if constexpr (conversion_detail::IsRef<T>::value) {
        return conversion_detail::PointeeText(value.Get());
    } else if constexpr (conversion_detail::IsSharedPtr<T>::value) {
        return conversion_detail::PointeeText(value.get());
    } else {
        return KeyText(value);
    }
}

}  // namespace magicshop
