/*
 * Turns a group's children into a column of rectangles. Collect picks the children that take part
 * and sums the heights they ask for; PreferredColumnHeight and Arrange both start from it, so the
 * overflow a ScrollRect measures agrees with the rows placed here. Arrange then settles each
 * height, finds the top edge and works downwards. Nothing is cached, so a change to a child shows
 * at the next call.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiParts.h"

namespace engine {
namespace {

struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// Negative values count as 0, and so does NaN, because the comparison fails for it.
float SetOrZero(float v) {
    return v >= 0 ? v : 0;
}

// What a child asks for along one axis.
AxisSizes ChildSizes(const RectTransform& child, bool vertical, bool controlled, bool forceExpand) {
    AxisSizes s;
    // A controlled child without an enabled LayoutElement asks for 0, so only force-expand can
    // give it any size.
    if (controlled) {
        if (const LayoutElement* e = FindUiPart<LayoutElement>(child.GetGameObject()); e && e->Enabled()) {
            s.min = SetOrZero(vertical ? e->MinHeight() : e->MinWidth());
            // Never below the minimum: a minimum of 40 with a preferred 20 gives 40. Arrange
            // relies on this order when it blends between the two.
            s.preferred = std::max(s.min, SetOrZero(vertical ? e->PreferredHeight() : e->PreferredWidth()));
            s.flexible = SetOrZero(vertical ? e->FlexibleHeight() : e->FlexibleWidth());
        }
    } else {
        float own = vertical ? child.SizeDelta().y : child.SizeDelta().x;
        // With both equal, the blend in Arrange cannot shrink this child.
        s.min = s.preferred = own;
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

}  // namespace

// A disabled LayoutElement does not opt the child out. ActiveSelf looks at the child's own switch,
// not at its parents.
bool VerticalLayoutGroup::TakesPart(const RectTransform& child) {
    const GameObject& object = child.GetGameObject();
    if (!object.ActiveSelf() || child.IsDestroyed()) return false;
    const LayoutElement* e = FindUiPart<LayoutElement>(object);
    return !(e && e->Enabled() && e->IgnoreLayout());
}

struct VerticalLayoutGroup::Rows {
    std::vector<Slot> slots;
    std::vector<AxisSizes> heights;
    float sumMin = 0, sumPreferred = 0, sumFlexible = 0;  // gaps included in the first two
};

VerticalLayoutGroup::Rows VerticalLayoutGroup::Collect() const {
    Rows rows;
    for (Transform* t : GetTransform().Children()) {
        const RectTransform* child = FindUiPart<RectTransform>(t->GetGameObject());
        if (!child || !TakesPart(*child)) continue;
        // Slots and heights grow together, so one index names the same child in both.
        rows.slots.push_back({child, {}});
        rows.heights.push_back(ChildSizes(*child, true, childControlHeight_, childForceExpandHeight_));
    }
    // Must come before the gap count: size() is unsigned, and 0 - 1 would wrap to a huge number.
    if (rows.slots.empty()) return rows;
    const float gaps = spacing_ * static_cast<float>(rows.slots.size() - 1);
    rows.sumMin = rows.sumPreferred = gaps;
    for (const AxisSizes& h : rows.heights) {
        rows.sumMin += h.min;
        rows.sumPreferred += h.preferred;
        rows.sumFlexible += h.flexible;
    }
    return rows;
}

// With no children taking part this is just the top and bottom padding.
float VerticalLayoutGroup::PreferredColumnHeight() const {
    return Collect().sumPreferred + padding_.top + padding_.bottom;
}

std::vector<VerticalLayoutGroup::Slot> VerticalLayoutGroup::Arrange(const Rect& groupRect) const {
    Rows rows = Collect();
    std::vector<Slot>& slots = rows.slots;
    const std::vector<AxisSizes>& heights = rows.heights;
    if (slots.empty()) return slots;
    const float sumMin = rows.sumMin, sumPreferred = rows.sumPreferred, sumFlexible = rows.sumFlexible;

    const ScrollRect* scroll = FindUiPart<ScrollRect>(GetGameObject());
    const bool scrolls = scroll != nullptr && scroll->Enabled();
    const float viewHeight = groupRect.height - padding_.top - padding_.bottom;
    // A scrolling column is as tall as its rows want; the view shows a part of it.
    const float innerHeight = scrolls ? std::max(viewHeight, sumPreferred) : viewHeight;
    // For a view of 300 and rows wanting 500, innerHeight is 500 and the offset is held within 0
    // to 200.
    const float scrolled = scrolls ? scroll->OffsetIn(innerHeight - viewHeight) : 0;
    const float innerWidth = groupRect.width - padding_.left - padding_.right;
    const float gaps = spacing_ * static_cast<float>(slots.size() - 1);

    // Short of space: every child between its minimum and preferred height, by the same fraction.
    // Space over: preferred heights plus a flexible share of what is left.
    std::vector<float> sizes(slots.size());
    float used = gaps;
    for (size_t i = 0; i < slots.size(); ++i) {
        const AxisSizes& h = heights[i];
        if (innerHeight < sumPreferred) {
            // With a minimum sum of 100, a preferred sum of 200 and 150 to fill, t is 0.5, and a
            // row of 20 to 60 gets 40. Below the minimum sum t stays 0, so rows keep their
            // minimums and the column overruns. A span of 0 would divide by zero.
            float span = sumPreferred - sumMin;
            float t = span > 0 ? Mathf::Clamp01((innerHeight - sumMin) / span) : 0;
            sizes[i] = Mathf::LerpUnclamped(h.min, h.preferred, t);
        } else if (sumFlexible > 0) {
            // With 100 left over and flexible heights 1 and 3, the rows grow by 25 and 75.
            sizes[i] = h.preferred + (innerHeight - sumPreferred) * h.flexible / sumFlexible;
        } else {
            sizes[i] = h.preferred;
        }
        used += sizes[i];
    }

    // A y of 1 starts the column at the top edge, and 0.5 leaves half of the spare height above
    // it. An overfull column has no spare height, so it starts at the top and runs past the
    // bottom.
    const Vector2 align = AlignmentPoint(childAlignment_);
    // Children that leave space over sit at the alignment's height inside the padded rectangle.
    float top = groupRect.YMax() - padding_.top - std::max(0.0f, innerHeight - used) * (1 - align.y) + scrolled;
    for (size_t i = 0; i < slots.size(); ++i) {
        AxisSizes w = ChildSizes(*slots[i].child, false, childControlWidth_, childForceExpandWidth_);
        // A minimum wider than the group wins: 200 in an inner width of 150 stays 200, and align.x
        // decides how the extra 50 hangs over the sides.
        float width = childControlWidth_ && w.flexible > 0 ? std::max(w.min, innerWidth) : w.preferred;
        float left = groupRect.XMin() + padding_.left + (innerWidth - width) * align.x;
        // The rectangle starts at its lower edge, hence top minus the height.
        slots[i].rect = Rect(left, top - sizes[i], width, sizes[i]);
        top -= sizes[i] + spacing_;
    }
    return slots;
}

void VerticalLayoutGroup::Fields(FieldVisitor& visitor) {
    if (visitor.BeginRecord("padding")) {
        Visit(visitor, "left", padding_.left);
        Visit(visitor, "right", padding_.right);
        Visit(visitor, "top", padding_.top);
        Visit(visitor, "bottom", padding_.bottom);
        visitor.EndRecord();
    }
    Visit(visitor, "spacing", spacing_);
    Visit(visitor, "childAlignment", childAlignment_);
    Visit(visitor, "childControlWidth", childControlWidth_);
    Visit(visitor, "childControlHeight", childControlHeight_);
    Visit(visitor, "childForceExpandWidth", childForceExpandWidth_);
    Visit(visitor, "childForceExpandHeight", childForceExpandHeight_);
}

}  // namespace engine
