/*
 * Start adds a debug-menu entry and collects the scene's floors once; choosing an index there
 * copies the stored shape and colour to their renderers.
 */
#include "game/production/FloorChanger.h"

#include <functional>
#include <string>

#include "core/debug/DM.h"
#include "engine/scene/Scene.h"

namespace magicshop {

void FloorChanger::Start() {
    // The menu's callback holds a Ref instead of this, and does nothing once the Ref yields null.
    engine::Ref<FloorChanger> self(this);
    DM::RegisterDebugMenu(std::string(MenuLabel), std::function<void(int)>([self](int index) {
                              if (FloorChanger* changer = self.Get()) changer->ApplyFloorIndex(index);
                          }),
                          std::string(MenuButtonLabel));
    allFloorObjects.clear();
    // Floors added to the scene later are not in the list unless Start runs again.
    for (Floor* floor : GetScene().FindObjectsOfType<Floor>()) allFloorObjects.emplace_back(floor);
}

void FloorChanger::ApplyFloorIndex(int index) {
    const FloorMesh* mesh = meshData.Find(index);
    if (mesh == nullptr) return;
    for (const engine::Ref<Floor>& entry : allFloorObjects) {
        Floor* floor = entry.Get();
        engine::PrimitiveRenderer* renderer = floor != nullptr ? floor->MeshFilter() : nullptr;
        if (renderer == nullptr) continue;
        renderer->primitive = mesh->primitive;
        renderer->color = mesh->color;
    }
}

void FloorChanger::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "meshData", meshData);
}

}  // namespace magicshop
