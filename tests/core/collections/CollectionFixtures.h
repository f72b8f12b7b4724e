#pragma once
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/JsonText.h"

namespace collections_test {

// A root record holding one container under "c", to write and read containers as JSON.
template <typename C>
struct Holder : engine::Serializable {
    C c;
    void Fields(engine::FieldVisitor& visitor) override { Visit(visitor, "c", c); }
};

}  // namespace collections_test
