#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "kit/zones/IResourceSender.h"
#include "kit/zones/ResourcesZone.h"

namespace magicshop {

// A zone that stores items and gives them out.
//
// The sender contract's operations are declared again here, forwarding to the zone's: that makes
// the zone's operations (and any subclass's overrides of them) the ones the contract calls. A
// subclass that also takes items for others (a backpack, a shelf) adds IResourceReceiver the same
// way.
class BaseStorageZone : public ResourcesZone, public IResourceSender {
public:
    engine::Event<>& SentCallback() override { return ResourcesZone::SentCallback(); }
    bool HasObject() const override { return ResourcesZone::HasObject(); }
    bool TryPop(engine::Ref<IBaseResource>& target) override { return ResourcesZone::TryPop(target); }

    // The cells of the grid's first layer, in slot order, as an editor or debug view draws them:
    // wire boxes of the cell size, coloured grey, green, blue in turn.
    struct CellBox {
        engine::Vector3 center;
        engine::Vector3 size;
        engine::Color color;
    };
    std::vector<CellBox> FirstLayerCells() const;
};

}  // namespace magicshop
