#pragma once
#include <memory>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/resources/ResourcesCreator.h"

namespace magicshop {

// The kit's source of resource items: while it runs, it makes one item of `generatingType` every
// `generationDuration` seconds from the object pool (through the resource creator given to Init),
// puts it at the spawn point and announces it. Its owner decides when it runs.
//
// A cycle lasts `generationDuration` rounded up to whole frames: progress climbs from 0 towards 1
// once per frame and drops to 0 the moment the item is made. Stopping ends the cycle at once; the
// next start begins a new one from 0. Deactivating the generator's object ends the run too (the
// engine stops its routines), without GenerationStoppedCallback.
class ResourcesGenerator : public engine::Component {
public:
    static constexpr std::string_view DontGeneratedMessage = "Resource do not generated.";
    // {0}: the generator class's name.
    static constexpr std::string_view NotInitializedMessage = "{0} is not initialized.";
    static constexpr std::string_view ClassName = "ResourcesGenerator";
    // A duration of 0 or less would make items in a loop within one frame; such a run makes one
    // item per frame instead, and says so once.
    static constexpr std::string_view NonPositiveDurationMessage =
        "{0}: generationDuration must be greater than 0; one item is made per frame.";

    ResourcesGenerator() { RequestFrameCalls(0); }

    // Raised at the start of every cycle.
    engine::Event<> GenerationStartedCallback;
    // Raised when generation is stopped.
    engine::Event<> GenerationStoppedCallback;
    // Raised with every item made (valid for the call; keep it as a Ref).
    engine::Event<IBaseResource*> GeneratedCallback;
    // Progress of the running cycle, 0 to below 1, every frame; 0 again when the cycle completes.
    engine::Event<float> GeneratingProcessedCallback;

    // Stores the creator and marks the generator initialised.
    virtual void Init(std::shared_ptr<ResourcesCreator> creator);
    // Stops any run (GenerationStoppedCallback is raised even if nothing ran) and starts a fresh
    // one, whose first step runs at once. Before Init: a warning, and nothing starts.
    virtual void StartGenerating();
    // Ends the running cycle, clears IsGenerating and raises GenerationStoppedCallback.
    virtual void StopGenerating();
    // One item now: from the creator, moved to the spawn point when NeedMoveGenerated, announced
    // with GeneratedCallback. Null, with a warning, before Init or when no item could be made.
    virtual IBaseResource* Generate();
    // Gives the item the position and rotation of the spawn point.
    virtual void MoveGenerated(IBaseResource* resource);

    bool IsGenerating() const { return isGenerating; }
    bool NeedMoveGenerated() const { return needMoveGenerated; }
    void SetNeedMoveGenerated(bool value) { needMoveGenerated = value; }
    bool IsInitialized() const { return isInitialized; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    ResourceType generatingType;
    float generationDuration = 1.0f;  // seconds per cycle
    engine::Ref<engine::Transform> spawnPoint;

protected:
    // The production routine: cycles while IsGenerating, each ending in the virtual Generate().
    virtual engine::Routine GenerateRoutine();

    // The warning "{0} is not initialized." for this generator.
    static void LogNotInitialized();
    // Once per run, for a duration of 0 or less.
    void WarnNonPositiveDuration();

    void SetIsGenerating(bool value) { isGenerating = value; }

    void OnDisable() override;

    std::shared_ptr<ResourcesCreator> creator;
    engine::RoutineHandle routine;
    bool isInitialized = false;
    // Whether this run has already reported a duration of 0 or less.
    bool durationWarned = false;
    // Counts runs: a routine that was stopped from inside its own cycle (a subscriber stopped or
    // restarted the generator) finishes that cycle's step and then ends instead of going on.
    int runNumber = 0;

private:
    bool isGenerating = false;
    bool needMoveGenerated = true;
};

}  // namespace magicshop
