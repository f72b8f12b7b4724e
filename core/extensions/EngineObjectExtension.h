#pragma once
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace magicshop {

// Null tests for engine objects held through checked handles. A handle is null when it is empty
// and, for most tests, also when the engine has destroyed its object while the handle was kept.
// The raw-pointer forms are for objects whose memory is known to exist (a pointer taken this frame).
struct EngineObjectExtension {
    // True when the handle is empty or its object has been destroyed.
    template <typename T>
    static bool IsNull(const engine::Ref<T>& obj) {
        return !obj.IsAlive();
    }
    template <typename T>
    static bool IsNull(const T* obj) {
        return obj == nullptr || static_cast<const engine::Object*>(obj)->IsDestroyed();
    }
    template <typename T>
    static bool NotNull(const engine::Ref<T>& obj) {
        return obj.IsAlive();
    }
    template <typename T>
    static bool NotNull(const T* obj) {
        return !IsNull(obj);
    }

    // True only when the handle itself is empty (a destroyed object still referenced gives false);
    // then `message` is logged as information.
    template <typename T>
    static bool IsNull(const engine::Ref<T>& obj, std::string_view message) {
        if (!obj.IsEmpty()) return false;
        engine::Log::Info(message);
        return true;
    }
    template <typename T>
    static bool IsNull(const T* obj, std::string_view message) {
        if (obj != nullptr) return false;
        engine::Log::Info(message);
        return true;
    }

    // Destroys the object when it is live; an empty or dead handle is left alone.
    template <typename T>
    static void DestroyNotNull(const engine::Ref<T>& obj) {
        if (T* live = obj.Get()) Destroy(static_cast<engine::Object*>(live));
    }
    template <typename T>
    static void DestroyNotNull(T* obj) {
        if (NotNull(obj)) Destroy(static_cast<engine::Object*>(obj));
    }

    // True, with a warning naming T, when the handle is empty ("real null") or its object has
    // been destroyed; false for a live object.
    template <typename T>
    static bool LogIfNull(const engine::Ref<T>& obj) {
        if (obj.IsAlive()) return false;
        engine::Log::Warning(
            engine::FormatMessage(obj.IsEmpty() ? kRealNull : kDestroyed, {engine::TypeNameOf<T>()}));
        return true;
    }
    template <typename T>
    static bool LogIfNull(T* obj) {
        return LogIfNull(engine::Ref<T>(obj));
    }
    // The same warnings; true only for a live object.
    template <typename T>
    static bool LogNotNull(const engine::Ref<T>& obj) {
        return !LogIfNull(obj);
    }
    template <typename T>
    static bool LogNotNull(T* obj) {
        return !LogIfNull(engine::Ref<T>(obj));
    }

    static constexpr std::string_view kDestroyed = "Object of type {0} has been destroyed. Here is null.";
    static constexpr std::string_view kRealNull = "Object of type {0} is real null.";

private:
    // Objects are destroyed by the scene they belong to; an asset has none and goes to the
    // active scene, which marks it dead like any other object.
    static void Destroy(engine::Object* object) {
        engine::Scene* scene = nullptr;
        if (auto* component = dynamic_cast<engine::Component*>(object)) {
            if (component->gameObject() != nullptr) scene = &component->GetScene();
        } else if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) {
            scene = &gameObject->GetScene();
        }
        if (scene == nullptr) scene = engine::Scene::Active();
        if (scene != nullptr) scene->Destroy(object);
    }
};

}  // namespace magicshop
