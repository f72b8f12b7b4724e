#pragma once
#include "core/registry/ISingleComponent.h"

namespace magicshop {

// What the level start needs of the analytics controller, which lives in the services layer above
// the game. The controller registers itself under this type too (next to its own), so that the
// start sequence finds it without knowing the services.
class IAnalyticsController : public ISingleComponent {
public:
    // Subscribes to the hub's tutorial and building events and starts the periodic level events.
    virtual void Init() = 0;
};

}  // namespace magicshop
