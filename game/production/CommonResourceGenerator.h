#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "kit/generators/ResourcesGenerator.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourcesCreator.h"

namespace magicshop {

// The game's timed producer. Its owner (a fireplace) initialises it, sets its duration and starts
// and stops it; while it runs it completes one cycle every generationDuration seconds and makes
// one item at the end of each.
//
// The four events below are this generator's own and hide the kit generator's lists of the same
// names: whoever holds a CommonResourceGenerator subscribes to these, and the kit's lists stay
// without subscribers. A start raises GenerationStoppedCallback (the restart), then
// GenerationStartedCallback twice in the same frame: once from the new cycle, once from
// StartGenerating itself. The duration is read afresh at every frame of a cycle, so a new value
// applies to the running cycle.
class CommonResourceGenerator : public ResourcesGenerator {
public:
    // Raised when a run starts and at the start of every cycle.
    engine::Event<> GenerationStartedCallback;
    // Raised when the generator is stopped.
    engine::Event<> GenerationStoppedCallback;
    // Raised for every item produced (valid for the call; keep it as a Ref).
    engine::Event<IBaseResource*> GeneratedCallback;
    // Progress of the running cycle, 0 to just below 1.
    engine::Event<float> GeneratingProcessedCallback;

    // The kit's Init, then this generator's own creator and flag.
    void Init(std::shared_ptr<ResourcesCreator> resourcesCreator) override;
    // The kit's start (stop, then a fresh cycle), then GenerationStartedCallback — also when the
    // generator was never initialised and nothing started.
    void StartGenerating() override;
    // The kit's stop, then GenerationStoppedCallback.
    void StopGenerating() override;
    // One item now, outside the cycle; null before Init or when the creator cannot make one.
    IBaseResource* Generate() override;

    // Raise the named events; derived generators raise theirs through these.
    void InvokeGeneratedCallback(IBaseResource* resource) { GeneratedCallback.Invoke(resource); }
    void InvokeGenerationStoppedCallback() { GenerationStoppedCallback.Invoke(); }
    void InvokeGenerationStartedCallback() { GenerationStartedCallback.Invoke(); }
    void InvokeGenerationProcessedCallback(float progress) { GeneratingProcessedCallback.Invoke(progress); }

    bool IsGeneratorInitialized() const { return isGeneratorInitialized; }

protected:
    engine::Routine GenerateRoutine() override;
    // True once initialised; otherwise the warning "ResourcesGenerator is not initialized.".
    virtual bool CheckInitialized();
    // Asks the creator for an item of `type`, moves it to the spawn point when NeedMoveGenerated;
    // null with "Resource do not generated." when none could be made. Raises nothing.
    IBaseResource* MakeItem(const ResourceType& type);

    std::shared_ptr<ResourcesCreator> creator;
    bool isGeneratorInitialized = false;
};

}  // namespace magicshop
