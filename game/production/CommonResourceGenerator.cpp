/*
 * Runs production as a coroutine that adds up frame time until generationDuration is reached, then
 * makes an item. The cycle and direct Generate calls share MakeItem, and GeneratedCallback is
 * raised only when it returns an item. Subscribers may stop or restart the generator from inside
 * that event, so the loop checks its state again afterwards.
 */
#include "game/production/CommonResourceGenerator.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace magicshop {

void CommonResourceGenerator::Init(std::shared_ptr<ResourcesCreator> resourcesCreator) {
    ResourcesGenerator::Init(resourcesCreator);
    creator = std::move(resourcesCreator);
    isGeneratorInitialized = true;
}

void CommonResourceGenerator::StartGenerating() {
    ResourcesGenerator::StartGenerating();
    InvokeGenerationStartedCallback();
}

void CommonResourceGenerator::StopGenerating() {
    ResourcesGenerator::StopGenerating();
    InvokeGenerationStoppedCallback();
}

bool CommonResourceGenerator::CheckInitialized() {
    if (isGeneratorInitialized) return true;
    LogNotInitialized();
    return false;
}

IBaseResource* CommonResourceGenerator::MakeItem(const ResourceType& type) {
    IBaseResource* item = nullptr;
    if (!creator || !creator->TryGet(type, item) || item == nullptr) {
        engine::Log::Warning(DontGeneratedMessage);
        return nullptr;
    }
    if (NeedMoveGenerated()) MoveGenerated(item);
    return item;
}

IBaseResource* CommonResourceGenerator::Generate() {
    if (!CheckInitialized()) return nullptr;
    IBaseResource* item = MakeItem(generatingType);
    if (item == nullptr) return nullptr;
    GeneratedCallback.Invoke(item);
    return item;
}

engine::Routine CommonResourceGenerator::GenerateRoutine() {
    // A stop and restart makes IsGenerating true again, so the flag alone cannot tell an old
    // routine to end; its outdated number does.
    const int run = ++runNumber;
    durationWarned = false;
    SetIsGenerating(true);
    while (IsGenerating() && run == runNumber) {
        InvokeGenerationStartedCallback();
        float elapsed = 0;
        bool waited = false;
        // Time past the end is dropped: with a duration of 1 and frames of 0.4, the cycle ends at
        // 1.2 and the next starts from 0.
        while (elapsed < generationDuration) {
            InvokeGenerationProcessedCallback(elapsed / generationDuration);
            co_await engine::NextFrame();
            waited = true;
            elapsed += GetScene().GetTime().deltaTime;
        }
        InvokeGenerationProcessedCallback(0.0f);
        Generate();
        // With a duration of 0 or less the inner loop never waits, and without this pause the
        // outer loop would spin inside one frame.
        if (!waited && IsGenerating() && run == runNumber) {
            WarnNonPositiveDuration();
            co_await engine::NextFrame();
        }
    }
}

}  // namespace magicshop
