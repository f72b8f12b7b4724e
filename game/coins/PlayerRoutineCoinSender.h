#pragma once
#include <functional>

#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/coins/CoinRoutineSender.h"

namespace magicshop {

// The player's payments into building sites. Coins only start to flow once the player has stood
// still (the joystick released) for `requiredStayingTime` seconds of real time; once they flow,
// moving again does not stop them, only the end of the send does (leaving the site).
class PlayerRoutineCoinSender : public CoinRoutineSender {
public:
    using CoinRoutineSender::Init;

    PlayerRoutineCoinSender() = default;
    ~PlayerRoutineCoinSender() override;

    // The base Init, then follows the hub's joystick drag start and end.
    virtual void Init(engine::Component* holder, engine::Transform* coinAnchor,
                      const CoinSenderConfig& config, std::function<bool()> canSend, float requiredStayTime);

    // Not dragging, and the last drag ended more than requiredStayingTime seconds of real time ago.
    bool IsStanding() const;

protected:
    engine::Routine SendRoutine(CoinReceiverRef receiever) override;

    float requiredStayingTime = 0;
    // Real time since start-up, in seconds, when the last drag ended.
    float lastJoystickDragTime = 0;
    bool isJoystickDragging = false;

private:
    void HandleStartJoystickDrag();
    void HandleEndJoystickDrag();

    engine::Ref<GameEventSystem> eventSystem_;
};

}  // namespace magicshop
