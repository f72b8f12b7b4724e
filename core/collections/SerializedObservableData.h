#pragma once
#include <utility>

#include "engine/base/Event.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A saved value that announces changes: only "value" is written; DataChanged is raised on every
// write of Value, also when the value did not change.
template <typename T>
class SerializedObservableData {
public:
    engine::Event<T> DataChanged;

    SerializedObservableData() = default;
    explicit SerializedObservableData(T initial) : value_(std::move(initial)) {}

    const T& Value() const { return value_; }
    void SetValue(T newValue) {
        value_ = std::move(newValue);
        DataChanged.Invoke(value_);
    }

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "value", value_); }

private:
    T value_{};
};

}  // namespace magicshop
