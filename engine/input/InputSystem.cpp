/*
 * Routes a pointer press either to the screen interface or to one listener, and keeps that choice
 * for the moves and the release. PointerDown decides it with a raycast and stores a record in
 * pointers_; PointerMove and PointerUp look the record up by id and do nothing without one. Keys
 * go to the key listeners, and the wheel acts on whatever lies under it at that moment. Event
 * calls open an Entry first, so the observer hears of them before they take effect.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

void InputSystem::AddPointerListener(std::shared_ptr<PointerListener> listener) {
    if (listener) pointerListeners_.push_back(std::move(listener));
}

// Pointers hold their listener as a raw pointer, so it is cleared before the shared_ptr goes;
// otherwise a later move or release would call through a dangling one. The removed listener gets
// no release for a pointer it had taken.
void InputSystem::RemovePointerListener(const PointerListener* listener) {
    for (Pointer& p : pointers_)
        if (p.listener == listener) p.listener = nullptr;
    pointerListeners_.erase(std::remove_if(pointerListeners_.begin(), pointerListeners_.end(),
                                           [listener](const auto& l) { return l.get() == listener; }),
                            pointerListeners_.end());
}

void InputSystem::AddKeyListener(std::shared_ptr<KeyListener> listener) {
    if (listener) keyListeners_.push_back(std::move(listener));
}

void InputSystem::RemoveKeyListener(const KeyListener* listener) {
    keyListeners_.erase(std::remove_if(keyListeners_.begin(), keyListeners_.end(),
                                       [listener](const auto& l) { return l.get() == listener; }),
                        keyListeners_.end());
}

// The result points into pointers_, so it is good only until a record is added or erased.
InputSystem::Pointer* InputSystem::Find(int pointerId) {
    for (Pointer& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

// The increment comes first in the condition, so depth_ rises even without an observer and matches
// the decrement in the destructor. Only the outermost call finds 0 and is told.
InputSystem::Entry::Entry(InputSystem& s, const InputEvent& event) : system(s) {
    if (system.depth_++ == 0 && system.observer_) system.observer_(event);
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            return PointerDown(event.pointerId, event.position, event.pointerKind);
        case InputEvent::Kind::PointerMove:
            return PointerMove(event.pointerId, event.position);
        case InputEvent::Kind::PointerUp:
            return PointerUp(event.pointerId, event.position);
        case InputEvent::Kind::Cancel:
            return CancelPointers();
        case InputEvent::Kind::KeyDown:
            return KeyDown(event.key);
        case InputEvent::Kind::KeyUp:
            return KeyUp(event.key);
        case InputEvent::Kind::Wheel:
            return Wheel(event.position, event.notches);
    }
}

void InputSystem::PointerDown(int pointerId, Vector2 position, PointerKind kind) {
    // Entry must be a named local: it has to live to the end of the call so that the nested
    // PointerUp below finds depth_ at 1 and stays unreported. Key::W only fills the unused key
    // field.
    Entry entry(*this, {InputEvent::Kind::PointerDown, pointerId, position, kind, Key::W});
    // A press for a pointer already down means its release was lost: lift it first.
    if (Find(pointerId)) PointerUp(pointerId, position);
    Pointer p;
    p.id = pointerId;
    p.kind = kind;
    // The interface is asked first; listeners get a chance only when the raycast hits nothing.
    if (UiHit hit = UiRaycaster::Raycast(scene_, position)) {
        p.onInterface = true;
        p.pressedButton.Reset(hit.button);
        p.scroll.Reset(hit.scroll);
        p.pressedAt = p.last = position;
    } else {
        for (const auto& listener : pointerListeners_) {
            if (listener->PointerDown(pointerId, position)) {
                p.listener = listener.get();
                break;
            }
        }
    }
    // The record is kept even when no listener took the pointer, so TouchCount still counts the
    // finger and a repeated press is noticed.
    pointers_.push_back(p);
}

void InputSystem::PointerMove(int pointerId, Vector2 position) {
    Entry entry(*this, {InputEvent::Kind::PointerMove, pointerId, position, PointerKind::Mouse, Key::W});
    Pointer* p = Find(pointerId);
    if (!p) return;
    if (p->listener) p->listener->PointerMove(pointerId, position);
    if (ScrollRect* scroll = p->scroll.Get()) {
        // The distance is measured from the press, but scrolling uses the step since the last
        // move. Pressed at y 100, a move to 108 does nothing; a move to 115 is 15 pixels away,
        // starts the drag and scrolls by 7.
        if (!p->dragging && (position - p->pressedAt).Magnitude() > kDragStartPixels) {
            // A drag, not a press: what it started on is not clicked.
            p->dragging = true;
            p->pressedButton.Reset(nullptr);
        }
        if (p->dragging) scroll->DragBy(position.y - p->last.y);
        p->last = position;
    }
}

void InputSystem::Wheel(Vector2 position, float notches) {
    InputEvent event{InputEvent::Kind::Wheel, 0, position, PointerKind::Mouse, Key::W};
    event.notches = notches;
    Entry entry(*this, event);
    if (ScrollRect* scroll = UiRaycaster::Raycast(scene_, position).scroll) scroll->Wheel(notches);
}

void InputSystem::PointerUp(int pointerId, Vector2 position) {
    Entry entry(*this, {InputEvent::Kind::PointerUp, pointerId, position, PointerKind::Mouse, Key::W});
    Pointer* found = Find(pointerId);
    if (!found) return;
    // The record is copied and erased before anything is called, so a listener or click handler
    // that calls back into the system finds this pointer already gone.
    Pointer p = *found;
    pointers_.erase(pointers_.begin() + (found - pointers_.data()));
    if (p.listener) p.listener->PointerUp(pointerId, position);
    // A drag has cleared pressedButton by now, so it ends without a click.
    if (Button* pressed = p.pressedButton.Get()) {
        // A click is a press and a release on the same button.
        if (UiRaycaster::Raycast(scene_, position).button == pressed) pressed->Click();
    }
}

void InputSystem::CancelPointers() {
    Entry entry(*this, {InputEvent::Kind::Cancel, 0, {}, PointerKind::Mouse, Key::W});
    // Swapping the list out first leaves pointers_ empty while listeners run, so nothing they call
    // can disturb this loop.
    std::vector<Pointer> lifted;
    lifted.swap(pointers_);
    for (const Pointer& p : lifted)
        if (p.listener) p.listener->PointerUp(p.id, {});
}

void InputSystem::KeyDown(Key key) {
    Entry entry(*this, {InputEvent::Kind::KeyDown, 0, {}, PointerKind::Mouse, key});
    for (const auto& listener : keyListeners_) listener->KeyDown(key);
}

void InputSystem::KeyUp(Key key) {
    Entry entry(*this, {InputEvent::Kind::KeyUp, 0, {}, PointerKind::Mouse, key});
    for (const auto& listener : keyListeners_) listener->KeyUp(key);
}

int InputSystem::TouchCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const Pointer& p) { return p.kind == PointerKind::Touch; }));
}

int Input::TouchCount() {
    Scene* scene = Scene::Active();
    InputSystem* input = scene ? scene->GetSystem<InputSystem>() : nullptr;
    return input ? input->TouchCount() : 0;
}

}  // namespace engine
