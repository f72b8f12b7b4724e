#pragma once

namespace magicshop {

// Marker: the registry holds one object of a type that carries it.
class ISingleComponent {
public:
    virtual ~ISingleComponent() = default;
};

}  // namespace magicshop
