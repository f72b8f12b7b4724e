#pragma once
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/coins/CoinReceiverRef.h"

namespace magicshop {

// The coin receivers inside a trigger volume. A body may touch the volume with several colliders
// (its solid shape and its interaction volume), and each reports its own enter and exit: a
// receiver counts as inside from the first enter to the last exit.
class CoinReceiverContacts {
public:
    // The receiver carried by the body of `other` (or, for a collider without body, by its own
    // object) as type T; null when there is none.
    template <typename T>
    static T* FindCarried(engine::Collider& other) {
        engine::Component* carrier = other.AttachedRigidbody();
        engine::GameObject* object = carrier != nullptr ? carrier->gameObject() : other.gameObject();
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    // True when this is the receiver's first collider inside.
    bool Enter(ICoinReceiever* receiver);
    // True when this was the receiver's last collider inside.
    bool Exit(ICoinReceiever* receiver);
    // Forgets every receiver and returns those still alive.
    std::vector<ICoinReceiever*> Clear();

private:
    struct Contact {
        CoinReceiverRef receiver;
        int colliders = 0;
    };
    void ForgetGone();

    std::vector<Contact> contacts_;
};

}  // namespace magicshop
