#pragma once

namespace magicshop {

// Marker of a customer's state objects.
class INpcState {
public:
    virtual ~INpcState() = default;
};

}  // namespace magicshop
