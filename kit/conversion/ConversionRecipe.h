#pragma once
#include "engine/assets/Asset.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A configuration asset turning an input key into an output key. Users of the conversion module
// derive one recipe type per key type and register it under its own asset type name.
template <typename T>
class ConversionRecipe : public engine::Asset {
public:
    const T& Input() const { return input; }
    const T& Output() const { return output; }

    void Fields(engine::FieldVisitor& visitor) override {
        engine::Visit(visitor, "input", input);
        engine::Visit(visitor, "output", output);
    }

    // Editor-set.
    T input{};
    T output{};

protected:
    ConversionRecipe() = default;
};

}  // namespace magicshop
