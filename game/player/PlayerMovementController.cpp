/*
 * Turns a stick direction into a limited turn of the player's transform and a velocity for its
 * body. The constructor fixes the rotation from stick to world, and Move applies it on each call.
 * A missing transform, body or record makes Move do nothing, while StopMove needs just the body.
 */
#include "game/player/PlayerMovementController.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

namespace magicshop {

PlayerMovementController::PlayerMovementController(engine::Transform* transform_, engine::Rigidbody* rb_,
                                                   std::shared_ptr<PlayerDB> playerDB_)
    : transform(transform_), rb(rb_), playerDB(std::move(playerDB_)) {
    if (engine::Camera* camera = engine::Camera::Main()) {
        worldViewRotation = engine::Quaternion::Euler(0, camera->Yaw(), 0);
    } else {
        engine::Log::Warning(
            "PlayerMovementController: there is no main camera; the stick moves along the world axes");
    }
    if (!rb) engine::Log::Warning("PlayerMovementController: the player has no body; it cannot move");
    if (!playerDB)
        engine::Log::Warning("PlayerMovementController: there is no PlayerDB; the player cannot move");
}

void PlayerMovementController::Move(engine::Vector3 direction) {
    engine::Transform* t = transform.Get();
    engine::Rigidbody* body = rb.Get();
    if (t == nullptr || body == nullptr || playerDB == nullptr) return;

    engine::Vector3 target = worldViewRotation * direction;
    target.y = 0;
    float deflection = target.Magnitude();
    // With no deflection there is no heading to turn to: atan2(0, 0) would give 0 and swing the
    // player towards +z.
    if (deflection > engine::Mathf::Epsilon) {
        // The turn is a change of heading about the vertical axis, so the player stays upright
        // whichever way the stick swings (a half turn included).
        engine::Vector3 forward = t->Forward();
        float currentYaw = std::atan2(forward.x, forward.z);
        float targetYaw = std::atan2(target.x, target.z);
        // Wraps the difference into -PI to PI so the turn takes the short way: from 170 to -170
        // degrees the raw -340 becomes 20.
        float difference = std::remainder(targetYaw - currentYaw, 2 * engine::Mathf::PI);
        float maxTurn = playerDB->rotateSpeed * engine::Time::DeltaTime();
        float turn = engine::Mathf::Clamp(difference, -maxTurn, maxTurn);
        if (turn != 0) {
            t->SetRotation(
                engine::Quaternion::AngleAxis(turn * engine::Mathf::Rad2Deg, engine::Vector3::Up()) *
                t->Rotation());
        }
    }
    // The target already has the deflection as its length, so half a push gives 0.5 x 0.5, a
    // quarter of the speed.
    body->SetVelocity(target * (playerDB->speed * deflection));
}

void PlayerMovementController::StopMove() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
}

}  // namespace magicshop
