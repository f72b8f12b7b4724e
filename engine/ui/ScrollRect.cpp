/*
 * Keeps a column's scroll offset within the height by which the column overruns its rectangle,
 * measuring that height again on each call.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

float ScrollRect::Overflow() const {
    const VerticalLayoutGroup* group = FindUiPart<VerticalLayoutGroup>(GetGameObject());
    const RectTransform* rect = FindUiPart<RectTransform>(GetGameObject());
    if (group == nullptr || !group->Enabled() || rect == nullptr) return 0;
    return std::max(0.0f, group->PreferredColumnHeight() - rect->LocalRect().height);
}

// Clamps on reading and leaves offset_ as it is: a stored 300 reads as 120 while the overflow is
// 120.
float ScrollRect::OffsetIn(float overflow) const {
    return std::clamp(offset_, 0.0f, std::max(0.0f, overflow));
}

void ScrollRect::SetOffset(float units) {
    offset_ = std::clamp(units, 0.0f, Overflow());
}

// Pixels become canvas units first: at scale 2, a drag of 30 moves the column 15. On other
// canvases nothing moves.
void ScrollRect::DragBy(float pixels) {
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (canvas != nullptr && canvas->EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceOverlay)
        if (float scale = canvas->ScaleFactor(); scale > 0) ScrollBy(pixels / scale);
}

void ScrollRect::Fields(FieldVisitor& visitor) {
    Visit(visitor, "scrollSensitivity", scrollSensitivity_);
}

}  // namespace engine
