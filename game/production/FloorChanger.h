#pragma once
#include <string_view>
#include <vector>

#include "core/collections/SerializedDictionary.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/production/Floor.h"
#include "game/production/FloorMesh.h"

namespace magicshop {

// A debug aid for trying floor looks: a debug-menu row "Floor view" takes an index and gives
// every floor of the scene the look stored under it.
class FloorChanger : public engine::Component {
public:
    static constexpr std::string_view MenuLabel = "Floor view";
    static constexpr std::string_view MenuButtonLabel = "Apply floor index";

    FloorChanger() { RequestFrameCalls(0); }

    // Gives every collected floor the look meshData[index]; nothing for an index without a look.
    void ApplyFloorIndex(int index);

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting.
    SerializedDictionary<int, FloorMesh> meshData;
    // Every floor of the scene, collected when the scene starts.
    std::vector<engine::Ref<Floor>> allFloorObjects;

protected:
    void Start() override;
};

}  // namespace magicshop
