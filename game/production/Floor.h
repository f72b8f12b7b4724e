#pragma once
#include "engine/render/PrimitiveRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// A floor tile whose look the floor changer can swap.
class Floor : public engine::Component {
public:
    Floor() { RequestFrameCalls(0); }

    engine::PrimitiveRenderer* MeshFilter() const { return meshFilter.Get(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting: what draws the tile.
    engine::Ref<engine::PrimitiveRenderer> meshFilter;
};

}  // namespace magicshop
