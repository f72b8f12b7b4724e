/*
 * Holds a coin send back until the player has stood still long enough, then hands over to the base
 * sender's routine. The hub's drag events keep isJoystickDragging and lastJoystickDragTime
 * current, IsStanding works from those two, and SendRoutine asks it once a frame. The
 * subscriptions are made in Init and undone in the destructor.
 */
#include "game/coins/PlayerRoutineCoinSender.h"

#include <utility>

#include "core/registry/MC.h"
#include "engine/scene/Time.h"

namespace magicshop {

PlayerRoutineCoinSender::~PlayerRoutineCoinSender() {
    if (GameEventSystem* hub = eventSystem_.Get()) {
        hub->StartJoystickDragCallback.Unsubscribe(this, &PlayerRoutineCoinSender::HandleStartJoystickDrag);
        hub->EndJoystickDragCallback.Unsubscribe(this, &PlayerRoutineCoinSender::HandleEndJoystickDrag);
    }
}

void PlayerRoutineCoinSender::Init(engine::Component* holder, engine::Transform* coinAnchor,
                                   const CoinSenderConfig& config, std::function<bool()> canSend,
                                   float requiredStayTime) {
    CoinRoutineSender::Init(holder, coinAnchor, config, std::move(canSend));
    requiredStayingTime = requiredStayTime;
    // A repeated Init first leaves the hub it followed before, so the handlers are not left bound
    // twice or bound to an old hub.
    if (GameEventSystem* old = eventSystem_.Get()) {
        old->StartJoystickDragCallback.Unsubscribe(this, &PlayerRoutineCoinSender::HandleStartJoystickDrag);
        old->EndJoystickDragCallback.Unsubscribe(this, &PlayerRoutineCoinSender::HandleEndJoystickDrag);
    }
    MC::Instance()->GetSingleComponent(this, eventSystem_);
    if (GameEventSystem* hub = eventSystem_.Get()) {
        hub->StartJoystickDragCallback.Subscribe(this, &PlayerRoutineCoinSender::HandleStartJoystickDrag);
        hub->EndJoystickDragCallback.Subscribe(this, &PlayerRoutineCoinSender::HandleEndJoystickDrag);
    }
}

void PlayerRoutineCoinSender::HandleStartJoystickDrag() {
    isJoystickDragging = true;
}

void PlayerRoutineCoinSender::HandleEndJoystickDrag() {
    isJoystickDragging = false;
    lastJoystickDragTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

bool PlayerRoutineCoinSender::IsStanding() const {
    // The comparison is strict: with a required 0.5 seconds and a drag that ended at 10.0, the
    // player is not yet standing at 10.5 but is at 10.6. Before the first drag, the time counts
    // from start-up.
    return !isJoystickDragging &&
           static_cast<float>(engine::Time::RealtimeSinceStartup()) - lastJoystickDragTime >
               requiredStayingTime;
}

engine::Routine PlayerRoutineCoinSender::SendRoutine(CoinReceiverRef receiever) {
    while (true) {
        ICoinReceiever* receiver = receiever.Get();
        // Checked again on each frame of the wait, since the receiver may go away or fill up
        // before the player stands still.
        if (receiver == nullptr || !receiver->CanReceive() || !CanSend()) co_return;
        if (IsStanding()) {
            engine::Routine payment = CoinRoutineSender::SendRoutine(receiever);
            co_await payment;
            // The payment ends exactly when the receiver is full or the wallet empty, which ends
            // this send too; or when a coin was refused, where trying again at once would loop.
            co_return;
        }
        auto nextFrame = engine::NextFrame();
        co_await nextFrame;
    }
}

}  // namespace magicshop
