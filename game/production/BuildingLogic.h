#pragma once
#include "engine/scene/Component.h"

namespace magicshop {

// What a station does once it is built (a shelf, a fireplace, the cashbox). The station's
// building controller keeps the logic's object hidden until the station is paid for and calls
// Init once, with the controller's identifier, when it is finished.
class BuildingLogic : public engine::Component {
public:
    BuildingLogic() { RequestFrameCalls(0); }

    virtual void Init(int instanceID) = 0;
};

}  // namespace magicshop
