#pragma once
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/bootstrap/PlayerDB.h"

namespace magicshop {

// Moves the player's body along the stick, relative to the way the camera looks: pushing the
// stick up walks away from the camera. The camera's heading is taken once, when the controller
// is made; later turns of the camera do not change what "up" means.
class PlayerMovementController {
public:
    PlayerMovementController(engine::Transform* transform, engine::Rigidbody* rb,
                             std::shared_ptr<PlayerDB> playerDB);

    // `direction` is the stick on the floor plane (x right, z up the screen), of length up to 1.
    // The player turns towards it by at most rotateSpeed x frame time radians and its body moves
    // at speed x |direction| along it, so the speed grows with the square of the deflection.
    void Move(engine::Vector3 direction);
    // Stops the body: no velocity, no turning.
    void StopMove();

    engine::Quaternion WorldViewRotation() const { return worldViewRotation; }

private:
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Rigidbody> rb;
    std::shared_ptr<PlayerDB> playerDB;
    // A rotation about the vertical axis only: the main camera's yaw when the controller was made.
    engine::Quaternion worldViewRotation;
};

}  // namespace magicshop
