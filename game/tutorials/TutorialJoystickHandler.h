#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tweens/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorials/AnimationData.h"

namespace magicshop {

// The hand over the joystick that shows the drag gesture, on the hand picture of the screen
// interface. One loop: wait, fade in, press (tap sprite), drag left, up, right and down around
// where it started, release (default sprite), fade out, slide back; then again, for ever.
class TutorialJoystickHandler : public engine::Component {
public:
    TutorialJoystickHandler() { RequestFrameCalls(0); }

    // Builds and starts the loop around the hand image's current position. A loop already
    // running is stopped first (it ends back at its start), so two loops never fight.
    void StartAnimation();
    // Nothing when no loop was ever started. Otherwise the loop is completed and killed (the hand
    // ends where it started, transparent); a soft stop also puts the hand at its anchor, shows the
    // default sprite and keeps it fully transparent.
    void StopAnimation(bool isHardStop);

    bool IsAnimating() const { return animationSequence && animationSequence->IsActive(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    AnimationData animationData;
    engine::Ref<engine::RectTransform> handlerTransform;
    engine::Ref<engine::Image> handImage;

protected:
    std::shared_ptr<engine::Sequence> animationSequence;
};

}  // namespace magicshop
