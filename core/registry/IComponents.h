#pragma once

namespace magicshop {

// Marker: the registry holds a list of all registered objects of a type that carries it.
class IComponents {
public:
    virtual ~IComponents() = default;
};

}  // namespace magicshop
