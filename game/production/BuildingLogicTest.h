#pragma once
#include "game/production/BuildingLogic.h"

namespace magicshop {

// A level-design stand-in for a station without logic of its own: it only tells that it was
// initialised.
class BuildingLogicTest : public BuildingLogic {
public:
    // Logs the identifier followed by " inited".
    void Init(int instanceID) override;
};

}  // namespace magicshop
