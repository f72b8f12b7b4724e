#pragma once
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// Something that takes objects of some kinds: ReceivedCallback is raised when one has arrived.
template <typename TObject, typename TMatcher>
class IReceiver {
public:
    virtual ~IReceiver() = default;

    virtual engine::Event<>& ReceivedCallback() = 0;
    // Whether one more object may be sent now.
    virtual bool CanReceive() const = 0;
    // The kinds taken; the receiver's own list (shared, not a copy).
    virtual std::shared_ptr<std::vector<TMatcher>> GetAcceptedMatchers() = 0;
    // Takes ownership of one object; false when it cannot, and then the caller keeps it.
    virtual bool TryReceive(const engine::Ref<TObject>& target) = 0;
};

}  // namespace magicshop
