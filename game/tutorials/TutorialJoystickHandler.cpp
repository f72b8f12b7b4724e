/*
 * Builds one looping tween sequence that plays the joystick hint, and ends it on request.
 * StartAnimation reads the hand's position once and derives every drag target from it, so the path
 * stays fixed while the loop runs. StopAnimation finishes the sequence and, for a soft stop,
 * resets the hand itself. Both work on animationSequence, whose pointer stays set after a kill.
 */
#include "game/tutorials/TutorialJoystickHandler.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"

namespace magicshop {

void TutorialJoystickHandler::StartAnimation() {
    engine::RectTransform* handler = handlerTransform.Get();
    engine::Image* image = handImage.Get();
    if (handler == nullptr || image == nullptr) return;
    // Must come before the position is read: completing the old loop puts the hand back at its
    // start, whereas a hand caught mid-drag would shift the new path.
    if (IsAnimating()) animationSequence->Kill(true);

    const engine::Vector3 p = image->GetTransform().Position();
    const float a = animationData.moveOffset;
    const float move = animationData.movementDuration;
    const float pause = animationData.afterMoveDelay;
    engine::Transform& moved = handler->GetTransform();
    engine::Ref<engine::Image> imageRef(image);
    // The callbacks run later, on every loop, so each holds a reference and checks it again
    // instead of keeping a raw pointer to the image.
    auto showSprite = [imageRef](std::string sprite) {
        return [imageRef, sprite = std::move(sprite)] {
            if (engine::Image* hand = imageRef.Get()) hand->sprite = sprite;
        };
    };

    auto sequence = engine::Tweens::Sequence(&GetScene());
    sequence->AppendInterval(animationData.startDelay);
    sequence->Append(engine::Tweens::Fade(*image, 1, animationData.switchAlfaTime));
    sequence->AppendInterval(animationData.beforeStartTapDelay);
    sequence->AppendCallback(showSprite(animationData.handTapSprite));
    sequence->AppendInterval(animationData.afterStartTapDelay);
    // Left, up, right, down around the starting point, pausing at each.
    for (engine::Vector3 corner : {engine::Vector3{p.x - a, p.y, 0}, engine::Vector3{p.x, p.y + a, 0},
                                   engine::Vector3{p.x + a, p.y, 0}, engine::Vector3{p.x, p.y - a, 0}}) {
        // With the start at (100, 200) and an offset of 50, the targets are (50, 200), (100, 250),
        // (150, 200) and (100, 150).
        sequence->Append(engine::Tweens::Move(moved, corner, move));
        sequence->AppendInterval(pause);
    }
    sequence->AppendCallback(showSprite(animationData.handDefaultSprite));
    sequence->Append(engine::Tweens::Fade(*image, 0, animationData.switchAlfaTime));
    // Slides back while transparent, so the next loop fades in at the starting point and not at
    // the lower corner.
    sequence->Append(engine::Tweens::Move(moved, {p.x, p.y, 0}, move));
    sequence->SetLoops(-1);
    // Dies with the hand and waits while the hint is hidden.
    sequence->SetLink(&GetGameObject());
    animationSequence = sequence;
}

void TutorialJoystickHandler::StopAnimation(bool isHardStop) {
    if (!animationSequence) return;
    animationSequence->Kill(true);
    if (isHardStop) return;
    if (engine::RectTransform* handler = handlerTransform.Get()) handler->SetAnchoredPosition({0, 0});
    if (engine::Image* image = handImage.Get()) {
        image->sprite = animationData.handDefaultSprite;
        // At once: a fade tween, even of zero length, would land only at the next tween update.
        image->SetAlpha(0);
    }
}

void TutorialJoystickHandler::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "animationData", animationData);
    engine::Visit(visitor, "handlerTransform", handlerTransform);
    engine::Visit(visitor, "handImage", handImage);
}

}  // namespace magicshop
