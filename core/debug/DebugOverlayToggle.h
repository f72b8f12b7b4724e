#pragma once
#include <memory>

#include "engine/input/Key.h"
#include "engine/input/KeyListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace magicshop {

// A hidden gesture for developers: four fingers held on the screen for `limitTouches` frames
// show the developer overlay, the same again hides it. Frames with three, five or any other
// number of touches do not count. The count is kept when the fingers are lifted, so it adds up
// over separate four-finger holds. A desktop has no fingers: there a press of F1 or of the
// backquote key switches the overlay at once. The toggle's object survives scene changes.
class DebugOverlayToggle : public engine::Component {
public:
    static constexpr int TouchesForGesture = 4;
    static constexpr engine::Key DesktopKeys[] = {engine::Key::F1, engine::Key::Backquote};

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
    void OnDestroy() override;

private:
    // Flips the overlay and starts the four-finger count afresh.
    void Switch();

    // Listens to the scene's keys for the toggle; holds it weakly, so a key after the toggle is
    // gone does nothing.
    class DesktopKeyListener;
    std::shared_ptr<engine::KeyListener> keys_;
};

}  // namespace magicshop
