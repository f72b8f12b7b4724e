#pragma once
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// An on/off switch of the debug menu's rows. A click on the Button of its own object flips it;
// its check mark is shown while it is on.
class DebugToggle : public engine::Component {
public:
    DebugToggle() { RequestFrameCalls(0); }

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);

    // Shown while the toggle is on; may be empty.
    engine::Ref<engine::GameObject> graphic;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isOn_ = false;
    engine::EventToken clickToken_;
};

}  // namespace magicshop
