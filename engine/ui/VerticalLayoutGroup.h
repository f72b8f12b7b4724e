#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// Stacks the element's children from top to bottom, in sibling order, in place of their anchors.
// Children that are inactive, have no RectTransform, or whose LayoutElement ignores layout keep
// their own anchors.
//
// Heights: a group that controls its children's heights gives each its preferred height
// (LayoutElement), shrinks them towards their minimum heights when the space is short, and
// shares what is left over by flexible height (force-expand gives every child a share of at
// least 1). A group that does not control heights keeps each child's own height (sizeDelta.y).
// Widths follow the same rules across the group: controlled widths fill the inner width when
// force-expanded or flexible, else take the preferred width; uncontrolled ones keep sizeDelta.x.
// When the children leave space over, the alignment places them inside the padded rectangle.
// With a ScrollRect on the same object the column never shrinks: children keep their preferred
// heights (space over is still shared out) and the column is moved up by the scroll offset.
class VerticalLayoutGroup final : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    struct Slot {
        const RectTransform* child = nullptr;
        Rect rect;  // in the group's local units (relative to the group's pivot)
    };

    VerticalLayoutGroup() { RequestFrameCalls(0); }

    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding p) { padding_ = p; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    Alignment ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(Alignment a) { childAlignment_ = a; }
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { childControlWidth_ = v; }
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { childControlHeight_ = v; }
    bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }

    // Whether this group places `child` (an element directly below the group's object).
    static bool TakesPart(const RectTransform& child);
    // The height of the column at the children's preferred heights, padding included.
    float PreferredColumnHeight() const;
    // The slots of the children it places, inside the group's local rectangle `groupRect`.
    std::vector<Slot> Arrange(const Rect& groupRect) const;

    void Fields(FieldVisitor& visitor) override;

private:
    // The children it places and what each asks for along the column.
    struct Rows;
    Rows Collect() const;

    Padding padding_;
    float spacing_ = 0;
    Alignment childAlignment_ = Alignment::UpperLeft;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = false;
};

}  // namespace engine
