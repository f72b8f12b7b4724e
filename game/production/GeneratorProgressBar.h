#pragma once
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/production/CanvasCameraTracker.h"
#include "game/production/CommonResourceGenerator.h"

namespace magicshop {

// The label above a station that shows its generator's running cycle: the progress image with
// its fill while the generator runs, the finish image (and fill 0) while it is idle. Exactly one
// of the two images' objects is active once the generator has started or stopped.
class GeneratorProgressBar : public CanvasCameraTracker {
public:
    bool IsGeneratingShown() const { return isGenerating; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<CommonResourceGenerator> generator;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Image> finishImage;

protected:
    // Faces the camera and follows the generator's events.
    void Start() override;
    void OnDestroy() override;

private:
    // The fill follows the progress only while the generator is shown as running.
    void UpdateProgressBar(float progress);
    void SwitchState(bool generating);

    bool isGenerating = false;
    // The subscriptions, removed again when the bar goes before its generator.
    engine::Ref<CommonResourceGenerator> subscribedGenerator_;
    engine::EventToken processedToken_;
    engine::EventToken startedToken_;
    engine::EventToken stoppedToken_;
};

}  // namespace magicshop
