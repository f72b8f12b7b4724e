/*
 * Drives the player by turning periodic looks at the scene into a stick position and, for shop
 * goals, a touch. On a look frame the sight goes to the planner, whose goal either stops the
 * steering or gives it a destination. On every frame the steering then turns the current player
 * position and camera yaw into the stick state that the shared joystick source hands out.
 */
#include "autopilot/Autopilot.h"

#include "autopilot/Eyes.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Scene.h"
#include "game/player/Player.h"

namespace magicshop::autopilot {

// The stick as the bot holds it for the current frame.
class Autopilot::StickSource final : public engine::JoystickSource {
public:
    // Returns whatever BeforeFrame stored last and ignores the argument, so BeforeFrame has to run
    // ahead of the frame's joystick read or the game gets the previous frame's stick.
    engine::JoystickState Read(double) override { return state; }
    engine::JoystickState state;
};

namespace {
// The bot's finger, apart from the mouse (0) and real touches.
constexpr int kFinger = 77;
}  // namespace

Autopilot::Autopilot(engine::Scene& scene, engine::InputSystem* input) : Autopilot(scene, input, Settings{}) {}

Autopilot::Autopilot(engine::Scene& scene, engine::InputSystem* input, Settings settings)
    : scene_(scene),
      input_(input),
      settings_(settings),
      stick_(std::make_shared<StickSource>()),
      planner_(settings.planner),
      steering_(settings.steering) {}

std::shared_ptr<engine::JoystickSource> Autopilot::Stick() const {
    return stick_;
}

// The scene is searched only while the reference is empty. With no player found, the position from
// the last look stands in, so steering still has a value to work with.
engine::Vector3 Autopilot::PlayerPosition() {
    if (!player_) {
        if (Player* player = scene_.FindObjectOfType<Player>()) player_.Reset(&player->GetTransform());
    }
    engine::Transform* transform = player_.Get();
    return transform != nullptr ? transform->Position() : sight_.player;
}

void Autopilot::Press(engine::Vector2 position) {
    if (input_ == nullptr) return;
    input_->PointerDown(kFinger, position, engine::PointerKind::Touch);
    // Down and up go out in one call, so the finger is never left held between frames.
    input_->PointerUp(kFinger, position);
    ++presses_;
}

void Autopilot::BeforeFrame() {
    // The mesh may not exist on the first frames, so this is retried each frame until one is found
    // and handed over, then not again.
    if (!meshSet_) {
        if (auto* navigation = scene_.GetSystem<engine::NavigationSystem>()) {
            if (navigation->GetNavMesh()) {
                steering_.SetNavMesh(navigation->GetNavMesh());
                meshSet_ = true;
            }
        }
    }
    // With the default of 6, frames 0, 6 and 12 look and those between only steer. The setting
    // must not be zero, since it is a divisor.
    const bool look = frame_++ % settings_.lookEvery == 0;
    if (look) {
        sight_ = Eyes::Look(scene_);
        // The planner hears how the last walk went before it is asked for the next goal; after
        // Next the report would come one look late.
        planner_.SetArrived(steering_.Arrived());
        if (steering_.Stuck()) {
            planner_.GiveUp(sight_.time);
            steering_.Stop();
        }
        const Goal& goal = planner_.Next(sight_);
        // A goal can last over many looks, so counting and pressing hang on its number changing:
        // one goal gives at most one press.
        if (planner_.GoalNumber() != lastGoal_) {
            lastGoal_ = planner_.GoalNumber();
            ++goalsTaken_[GoalName(goal.kind)];
            if ((goal.kind == GoalKind::Buy || goal.kind == GoalKind::CloseShop) && goal.press) Press(*goal.press);
        }
        if (goal.kind == GoalKind::Wait || goal.kind == GoalKind::Buy || goal.kind == GoalKind::CloseShop)
            steering_.Stop();
        else
            steering_.SetDestination(goal.place);
    }
    // Yaw is read afresh even between looks, as the camera may turn while the goal stays the same.
    const float yaw = engine::Camera::Main() != nullptr ? engine::Camera::Main()->Yaw() : sight_.cameraYaw;
    stick_->state = steering_.Steer(PlayerPosition(), yaw, scene_.GetTime().time);
}

}  // namespace magicshop::autopilot
