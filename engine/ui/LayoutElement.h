#pragma once
#include "engine/scene/Component.h"

namespace engine {

// What an element asks of the layout group that places it. A value below zero is "not set":
// minimum and preferred sizes then count as 0 and the flexible share as none.
class LayoutElement final : public Component {
public:
    LayoutElement() { RequestFrameCalls(0); }

    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }
    float MinWidth() const { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    float MinHeight() const { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; }
    float PreferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    float PreferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    // The share of the space left over after preferred sizes; 0 takes none of it.
    float FlexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    float FlexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

    void Fields(FieldVisitor& visitor) override;

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace engine
