#pragma once
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// Something that gives objects out: SentCallback is raised when one has left.
template <typename T>
class ISender {
public:
    virtual ~ISender() = default;

    virtual engine::Event<>& SentCallback() = 0;
    virtual bool HasObject() const = 0;
    // Gives up one object; false (and an empty `target`) when there is none.
    virtual bool TryPop(engine::Ref<T>& target) = 0;
};

}  // namespace magicshop
