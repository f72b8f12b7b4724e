#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

// A reference field that can also tell which object it currently points at. Template snapshots
// use it to find references that leave the copied tree (those keep their target in every copy).
class TargetedReferenceField : public ReferenceField {
public:
    virtual Object* Target() const = 0;
};

// The reference field of a Ref<GameObject> or Ref<SomeComponent>. The file stores the id of the
// target; binding checks the target's type. A Ref<Transform> also accepts the id of a scene
// object and binds to that object's transform, because a file names objects far more often than
// their transforms.
template <typename T>
class RefField final : public TargetedReferenceField {
    static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>,
                  "Ref fields refer to scene objects or components");

public:
    explicit RefField(Ref<T>& ref) : ref_(ref) {}

    ReferenceKind Kind() const override {
        return std::is_base_of_v<GameObject, T> ? ReferenceKind::GameObject : ReferenceKind::Component;
    }
    std::string ExpectedType() const override { return TypeNameOf<T>(); }
    // A dead target is written as none: it no longer exists anywhere a reader could find it.
    int ReferencedId() const override {
        T* target = ref_.Get();
        return target ? target->InstanceId() : 0;
    }
    Object* Target() const override { return ref_.Get(); }

    bool Bind(Object* target) override {
        if (target == nullptr) {
            ref_.Reset();
            return true;
        }
        if (T* typed = dynamic_cast<T*>(target)) {
            ref_.Reset(typed);
            return true;
        }
        if constexpr (std::is_same_v<T, Transform>) {
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                ref_.Reset(object->transform());
                return true;
            }
        }
        return false;
    }

private:
    Ref<T>& ref_;
};

template <typename T>
auto Visit(FieldVisitor& v, std::string_view name, Ref<T>& ref)
    -> std::enable_if_t<std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>> {
    v.Reference(name, std::make_unique<RefField<T>>(ref));
}

}  // namespace engine
