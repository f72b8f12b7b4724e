#pragma once
#include "core/registry/ISingleComponent.h"

namespace magicshop {

// What the level start needs of the advertising controller, which lives in the services layer
// above the game. The controller registers itself under this type too (next to its own), so that
// the start sequence finds it without knowing the services.
class IAdController : public ISingleComponent {
public:
    // Waits for the advertising SDK and then shows the banner.
    virtual void Init() = 0;
};

}  // namespace magicshop
