#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// A hidden gesture for developers: four fingers held on the screen for `limitTouches` frames
// show the developer overlay, the same again hides it. Frames with three, five or any other
// number of touches do not count. The count is kept when the fingers are lifted, so it adds up
// over separate four-finger holds. The toggle's object survives scene changes.
class DebugOverlayToggle : public engine::Component {
public:
    static constexpr int TouchesForGesture = 4;

    DebugOverlayToggle() { RequestFrameCalls(kUpdate); }

    engine::Ref<engine::GameObject> overlayObject;
    // Whether the overlay was last switched on.
    bool overlayState = false;
    // Four-finger frames needed to switch.
    int limitTouches = 100;
    // Four-finger frames counted since the last switch.
    int currentToushes = 0;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace magicshop
