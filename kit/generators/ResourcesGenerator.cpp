/*
 * Runs a frame-driven production loop as an engine routine that reports progress, takes an item
 * from the creator, places it and announces it. Init has to come before StartGenerating or
 * Generate. The loop shares isGenerating and runNumber with the start and stop methods, which is
 * how a run notices that a subscriber ended or replaced it.
 */
#include "kit/generators/ResourcesGenerator.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"

namespace magicshop {

void ResourcesGenerator::LogNotInitialized() {
    engine::Log::Warning(engine::FormatMessage(NotInitializedMessage, {ClassName}));
}

void ResourcesGenerator::WarnNonPositiveDuration() {
    if (durationWarned) return;
    durationWarned = true;
    engine::Log::Warning(engine::FormatMessage(NonPositiveDurationMessage, {GetGameObject().Name()}));
}

void ResourcesGenerator::Init(std::shared_ptr<ResourcesCreator> resourcesCreator) {
    creator = std::move(resourcesCreator);
    isInitialized = true;
}

void ResourcesGenerator::StartGenerating() {
    if (!isInitialized) {
        LogNotInitialized();
        return;
    }
    StopGenerating();
    routine = StartRoutine(GenerateRoutine());
}

void ResourcesGenerator::StopGenerating() {
    if (routine.IsRunning()) StopRoutine(routine);
    routine = {};
    isGenerating = false;
    GenerationStoppedCallback.Invoke();
}

IBaseResource* ResourcesGenerator::Generate() {
    if (!isInitialized) {
        LogNotInitialized();
        return nullptr;
    }
    IBaseResource* item = nullptr;
    // A creator that reports success but leaves the item null counts as a failure too.
    if (!creator || !creator->TryGet(generatingType, item) || item == nullptr) {
        engine::Log::Warning(DontGeneratedMessage);
        return nullptr;
    }
    // Moved before the event, so subscribers already see the item at its spawn point.
    if (needMoveGenerated) MoveGenerated(item);
    GeneratedCallback.Invoke(item);
    return item;
}

void ResourcesGenerator::MoveGenerated(IBaseResource* resource) {
    if (resource == nullptr) return;
    engine::Transform* point = spawnPoint.Get();
    engine::Transform* itemTransform = resource->CacheTransform();
    // Without a spawn point the item stays where the pool handed it out.
    if (point == nullptr || itemTransform == nullptr) return;
    itemTransform->SetPositionAndRotation(point->Position(), point->Rotation());
}

engine::Routine ResourcesGenerator::GenerateRoutine() {
    // If a subscriber restarts the generator during run 1, the new routine sets runNumber to 2 and
    // isGenerating back to true; the flag alone would keep the old loop alive, but 1 != 2 ends it.
    const int run = ++runNumber;
    durationWarned = false;
    isGenerating = true;
    while (isGenerating && run == runNumber) {
        GenerationStartedCallback.Invoke();
        float elapsed = 0;
        bool waited = false;
        // With a duration of 1 and frames of 0.4 s, progress is 0, 0.4, 0.8; at 1.2 the loop ends,
        // and the extra 0.2 s is not carried into the next cycle.
        while (elapsed < generationDuration) {
            GeneratingProcessedCallback.Invoke(elapsed / generationDuration);
            co_await engine::NextFrame();
            waited = true;
            elapsed += GetScene().GetTime().deltaTime;
        }
        GeneratingProcessedCallback.Invoke(0.0f);
        Generate();
        // Without a wait here, a cycle that never suspended would repeat forever within one frame.
        // Testing the wait rather than the duration also covers NaN.
        if (!waited && isGenerating && run == runNumber) {
            WarnNonPositiveDuration();
            co_await engine::NextFrame();
        }
    }
}

void ResourcesGenerator::OnDisable() {
    // The engine ends the routines of an object that becomes inactive; the run is over then
    // (no GenerationStoppedCallback), so a later check of IsGenerating may start a new one.
    if (!GetGameObject().ActiveInHierarchy()) {
        isGenerating = false;
        routine = {};
    }
}

void ResourcesGenerator::Fields(engine::FieldVisitor& visitor) {
    // Unqualified, so that argument-dependent lookup can also find an overload declared beside
    // ResourceType.
    Visit(visitor, "generatingType", generatingType);
    engine::Visit(visitor, "generationDuration", generationDuration);
    engine::Visit(visitor, "spawnPoint", spawnPoint);
}

}  // namespace magicshop
