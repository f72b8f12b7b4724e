#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/KeyListener.h"
#include "engine/input/PointerListener.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
class Button;
class ScrollRect;

enum class PointerKind { Mouse, Touch };

// Where the app's pointer and key events enter a scene. A pointer pressed on the screen
// interface belongs to it: released on the same button, it clicks that button; anywhere else on
// the interface it does nothing (an interface panel keeps the pointer from the joystick). A
// pointer pressed elsewhere goes to the pointer listeners (the joystick's drag source), the
// first one that takes it. A pointer pressed in a scroll view that moves more than
// kDragStartPixels drags the view's rows along and clicks nothing; the mouse wheel scrolls the
// view under it. Keys go to every key listener. Positions are screen pixels, origin
// bottom-left (Screen::FromWindowPixels converts window positions). Main thread only.
// One call that entered the input system from outside, as a recorder sees it.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Cancel, KeyDown, KeyUp, Wheel };
    Kind kind = Kind::PointerDown;
    int pointerId = 0;
    Vector2 position;
    PointerKind pointerKind = PointerKind::Mouse;
    Key key = Key::W;
    float notches = 0;  // the wheel's turn
};

class InputSystem final : public SceneSystem {
public:
    // Told of every call from outside before it is handled (calls the system makes to itself,
    // such as lifting a pointer pressed again, are not told). One observer; null removes it.
    void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
    // Handles `event` as the call it describes.
    void Apply(const InputEvent& event);

    // How far a pointer pressed in a scroll view moves before it drags the view (and no longer
    // clicks what it was pressed on).
    static constexpr float kDragStartPixels = 12;

    explicit InputSystem(Scene& scene) : scene_(scene) {}

    void AddPointerListener(std::shared_ptr<PointerListener> listener);
    void RemovePointerListener(const PointerListener* listener);
    void AddKeyListener(std::shared_ptr<KeyListener> listener);
    void RemoveKeyListener(const KeyListener* listener);

    void PointerDown(int pointerId, Vector2 position, PointerKind kind = PointerKind::Mouse);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // The mouse wheel turned by `notches` (away from the user is positive) over `position`.
    void Wheel(Vector2 position, float notches);
    // Lifts every pointer where it is, without clicks (the window lost focus, the app paused).
    void CancelPointers();
    void KeyDown(Key key);
    void KeyUp(Key key);

    // Fingers on the screen now (the mouse is not a touch).
    int TouchCount() const;

private:
    struct Pointer {
        int id = 0;
        PointerKind kind = PointerKind::Mouse;
        bool onInterface = false;
        Ref<Button> pressedButton;
        PointerListener* listener = nullptr;
        Ref<ScrollRect> scroll;  // the view it was pressed in
        Vector2 pressedAt, last;
        bool dragging = false;
    };
    Pointer* Find(int pointerId);
    // Tells the observer of a call from outside; false inside a call (the system calling itself).
    struct Entry {
        InputSystem& system;
        Entry(InputSystem& s, const InputEvent& event);
        ~Entry() { --system.depth_; }
    };

    std::function<void(const InputEvent&)> observer_;
    int depth_ = 0;

    Scene& scene_;
    std::vector<std::shared_ptr<PointerListener>> pointerListeners_;
    std::vector<std::shared_ptr<KeyListener>> keyListeners_;
    std::vector<Pointer> pointers_;
};

// Input state of the active scene, for game code.
class Input {
public:
    // Fingers on the screen of the active scene's InputSystem; 0 without one.
    static int TouchCount();
};

}  // namespace engine
