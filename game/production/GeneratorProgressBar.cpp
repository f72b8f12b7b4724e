/*
 * Mirrors a generator's events in two images. Start subscribes to the progress, started and
 * stopped callbacks; the started and stopped handlers go through SwitchState, which sets
 * isGenerating, and UpdateProgressBar reads that flag to decide whether the progress reaches the
 * image. The tokens and subscribedGenerator_ let OnDestroy take the handlers off again.
 */
#include "game/production/GeneratorProgressBar.h"

#include "core/extensions/EngineObjectExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void GeneratorProgressBar::Start() {
    CanvasCameraTracker::Start();
    // Without a generator nothing is subscribed; subscribedGenerator_ stays empty and OnDestroy
    // returns early.
    if (EngineObjectExtension::LogIfNull(generator)) return;
    CommonResourceGenerator& source = *generator.Get();
    // Kept apart from the public generator setting, so that changing the setting later does not
    // send the tokens to another generator.
    subscribedGenerator_ = generator;
    processedToken_ =
        source.GeneratingProcessedCallback.Subscribe([this](float progress) { UpdateProgressBar(progress); });
    startedToken_ = source.GenerationStartedCallback.Subscribe([this] { SwitchState(true); });
    stoppedToken_ = source.GenerationStoppedCallback.Subscribe([this] {
        SwitchState(false);
        UpdateProgressBar(0.0f);
    });
    // A bar that starts after its generator: the fill follows at once, the images at the next event.
    if (source.IsGenerating()) isGenerating = true;
}

void GeneratorProgressBar::OnDestroy() {
    CommonResourceGenerator* source = subscribedGenerator_.Peek();
    if (source == nullptr) return;
    source->GeneratingProcessedCallback.Unsubscribe(processedToken_);
    source->GenerationStartedCallback.Unsubscribe(startedToken_);
    source->GenerationStoppedCallback.Unsubscribe(stoppedToken_);
    subscribedGenerator_.Reset();
}

void GeneratorProgressBar::UpdateProgressBar(float progress) {
    // Progress 0.4 fills the image to 0.4 while running, and to 0 when idle.
    if (engine::Image* image = progressBar.Get()) image->SetFillAmount(isGenerating ? progress : 0.0f);
}

void GeneratorProgressBar::SwitchState(bool generating) {
    if (engine::Image* image = progressBar.Get()) image->GetGameObject().SetActive(generating);
    if (engine::Image* image = finishImage.Get()) image->GetGameObject().SetActive(!generating);
    isGenerating = generating;
}

void GeneratorProgressBar::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "generator", generator);
    engine::Visit(visitor, "progressBar", progressBar);
    engine::Visit(visitor, "finishImage", finishImage);
}

}  // namespace magicshop
