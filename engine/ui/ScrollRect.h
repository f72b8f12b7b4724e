#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Lets the vertical layout group on the same object hold more than its rectangle shows: its
// children keep their preferred heights, the column is moved up by the scroll offset, and what
// lies outside the rectangle is neither drawn nor hit (CanvasWalker clips it). A pointer dragged
// on it (InputSystem) or the mouse wheel over it moves the column. Offsets are canvas units; the
// offset is kept between 0 (the top row at the top) and Overflow() (the last row at the bottom),
// also when the rows change.
class ScrollRect final : public Component {
public:
    ScrollRect() { RequestFrameCalls(0); }

    // How far the column is moved up, within [0, Overflow()].
    float Offset() const { return OffsetIn(Overflow()); }
    // The same for a column that reaches `overflow` units below the rectangle (the layout group
    // knows it without laying the rectangle out again).
    float OffsetIn(float overflow) const;
    void SetOffset(float units);
    void ScrollBy(float units) { SetOffset(Offset() + units); }
    // A move of the pointer by `pixels` up the screen, which the column follows.
    void DragBy(float pixels);
    // `notches` turns of the mouse wheel: away from the user (positive) shows rows further up.
    void Wheel(float notches) { ScrollBy(-notches * scrollSensitivity_); }

    // How much taller the column is than the rectangle, in units; 0 when it fits.
    float Overflow() const;
    bool MoreAbove() const { return Offset() > 0.5f; }
    bool MoreBelow() const { return Offset() < Overflow() - 0.5f; }

    // Units moved per turn of the mouse wheel.
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }

    void Fields(FieldVisitor& visitor) override;

private:
    float offset_ = 0;
    float scrollSensitivity_ = 120;
};

}  // namespace engine
