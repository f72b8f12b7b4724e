#pragma once
#include "game/player/IInteracter.h"

namespace magicshop {

// An interaction zone: told when an actor starts and stops touching it.
class IInteractable {
public:
    virtual ~IInteractable() = default;

    virtual void StartInteracting(IInteracter* interacter) = 0;
    virtual void StopInteracting(IInteracter* interacter) = 0;
};

}  // namespace magicshop
