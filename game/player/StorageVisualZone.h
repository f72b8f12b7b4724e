#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tweens/Tween.h"
#include "game/player/InteractZone.h"

namespace magicshop {

// The highlight of an interaction zone: its visual object grows while an actor stands in the
// zone and shrinks back when the actor leaves. Each change starts from the current size, so
// re-entering while it shrinks grows it again from where it is.
class StorageVisualZone : public engine::Component {
public:
    StorageVisualZone() { RequestFrameCalls(0); }

    // Stops the running scale tween where it is and scales visualZone to targetScale.
    void IncreaseZone();
    // Likewise back to scale 1.
    void DecreaseZone();

    const std::shared_ptr<engine::Tween>& CurrentTween() const { return currentTween; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<InteractZone> storageZone;
    engine::Ref<engine::GameObject> visualZone;
    float targetScale = 1.2f;
    float scaleDuration = 0.2f;  // seconds

protected:
    // Subscribes to the zone's start and stop of interaction.
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleStartInteract(IInteracter* interacter);
    void HandleStopInteract(IInteracter* interacter);
    void ScaleTo(float scale);

    std::shared_ptr<engine::Tween> currentTween;
    engine::Ref<InteractZone> subscribedZone_;
};

}  // namespace magicshop
