#pragma once
#include <utility>

#include "engine/base/Event.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One saved value ("value") that announces every write.
template <typename T>
class ObservableObject {
public:
    engine::Event<T> ChangedCallback;

    ObservableObject() = default;
    // Stores the value without announcing it.
    explicit ObservableObject(T initial) : value_(std::move(initial)) {}

    const T& Value() const { return value_; }
    // Stores the value and announces it, also when it did not change.
    void SetValue(T newValue) {
        value_ = std::move(newValue);
        ChangedCallback.Invoke(value_);
    }

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "value", value_); }

private:
    T value_{};
};

}  // namespace magicshop
