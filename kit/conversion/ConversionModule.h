#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/extensions/EngineObjectExtension.h"
#include "core/extensions/ObjectExtension.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "kit/conversion/ConversionRecipe.h"
#include "kit/conversion/ConversionText.h"

namespace magicshop {

// A timed converter: an input object, described by its key, is consumed at once and after
// WorkDuration seconds the first recipe for that key yields its output, made by the output creator
// and given to a handler. One conversion runs at a time, as a routine on the container component.
// It knows nothing of scenes, pools or zones: the caller supplies the three functions.
template <typename TMatcher, typename TObject>
class ConversionModule {
public:
    using Recipe = ConversionRecipe<TMatcher>;
    using Recipes = std::vector<std::shared_ptr<Recipe>>;
    using OutputCreator = std::function<TObject(const TMatcher&)>;
    using InputDestroyer = std::function<void(TObject)>;
    using OutputHandler = std::function<void(TObject)>;

    static constexpr std::string_view kConfigsEmpty = "Configs is null or empty.";
    static constexpr std::string_view kConversionRunning =
        "Conversion is run now, can not run new conversion.";
    static constexpr std::string_view kConfigNotFound = "Config with matcher of input {0} not found.";

    // Each missing function is reported with "Object is null.".
    ConversionModule(engine::Component* container, OutputCreator outputCreator, InputDestroyer inputDestroyer,
                     OutputHandler outputHandler, Recipes recipes = {})
        : routinesContainer_(container) {
        ObjectExtension::LogIfNull(outputCreator);
        ObjectExtension::LogIfNull(inputDestroyer);
        ObjectExtension::LogIfNull(outputHandler);
        configs_ = std::move(recipes);
        defaultOutputCreator_ = std::move(outputCreator);
        defaultInputDestroyer_ = std::move(inputDestroyer);
        defaultOutputHandler_ = std::move(outputHandler);
    }
    ~ConversionModule() { StopRoutine(); }
    ConversionModule(const ConversionModule&) = delete;
    ConversionModule& operator=(const ConversionModule&) = delete;

    // Raised when a conversion starts, and when it has produced its output.
    engine::Event<> ConversionStartedCallback;
    engine::Event<> ConversionStoppedCallback;

    void RefreshConversionConfigs(Recipes newConfigs) { configs_ = std::move(newConfigs); }
    void ReplaceOutputCreator(OutputCreator defaultOutputCreator) {
        defaultOutputCreator_ = std::move(defaultOutputCreator);
    }
    void ReplaceInputDestroyer(InputDestroyer defaultInputDestroyer) {
        defaultInputDestroyer_ = std::move(defaultInputDestroyer);
    }
    void ReplaceOutputHandler(OutputHandler defaultOutputHandler) {
        defaultOutputHandler_ = std::move(defaultOutputHandler);
    }

    // Converts `input`, described by `inputMatcher`, with the first recipe whose input equals the
    // key. The output goes to `outputHandler`, or to the default handler when none is given.
    void Convert(TObject input, const TMatcher& inputMatcher, OutputHandler outputHandler = nullptr) {
        if (configs_.empty()) {
            engine::Log::Warning(kConfigsEmpty);
            return;
        }
        if (IsWorks()) {
            engine::Log::Warning(kConversionRunning);
            return;
        }
        std::shared_ptr<Recipe> recipe = FindRecipe(inputMatcher);
        if (!recipe) {
            engine::Log::Warning(engine::FormatMessage(kConfigNotFound, {ConversionText(input)}));
            return;
        }
        if (!outputHandler) outputHandler = defaultOutputHandler_;
        if (EngineObjectExtension::LogIfNull(routinesContainer_)) return;
        starting_ = true;
        routine_ = routinesContainer_.Get()->StartRoutine(
            ConversionRoutine(std::move(recipe), std::move(input), std::move(outputHandler)));
        starting_ = false;
    }

    // Stops the running conversion: its input is already consumed, no output is made and no
    // stopped event is raised; the next Convert may run.
    void BreakConversion() {
        StopRoutine();
        isWorks_ = false;
    }

    // True while a conversion runs. A conversion whose routine was cut off with its container's
    // scene object (deactivated or destroyed) has stopped running too.
    bool IsWorks() const { return isWorks_ && (starting_ || routine_.IsRunning()); }
    // Work time of every conversion, in seconds; 0 until set.
    float WorkDuration() const { return workDuration_; }
    void SetWorkDuration(float seconds) { workDuration_ = seconds; }

    const Recipes& Configs() const { return configs_; }

private:
    std::shared_ptr<Recipe> FindRecipe(const TMatcher& inputMatcher) const {
        for (const std::shared_ptr<Recipe>& recipe : configs_)
            if (recipe && recipe->Input() == inputMatcher) return recipe;
        return nullptr;
    }

    engine::Routine ConversionRoutine(std::shared_ptr<Recipe> recipe, TObject input, OutputHandler handler) {
        isWorks_ = true;
        ConversionStartedCallback.Invoke();
        if (defaultInputDestroyer_) defaultInputDestroyer_(std::move(input));
        auto wait = engine::WaitForSeconds(workDuration_);
        co_await wait;
        isWorks_ = false;
        if (handler && defaultOutputCreator_) handler(defaultOutputCreator_(recipe->Output()));
        ConversionStoppedCallback.Invoke();
    }

    void StopRoutine() {
        // Through the routine's own scheduler, so that it stops even when the container has gone.
        if (std::shared_ptr<engine::RoutineState> state = routine_.State())
            if (state->scene != nullptr) state->scene->Routines().Stop(routine_);
        routine_ = engine::RoutineHandle();
    }

    engine::Ref<engine::Component> routinesContainer_;
    Recipes configs_;
    OutputCreator defaultOutputCreator_;
    InputDestroyer defaultInputDestroyer_;
    OutputHandler defaultOutputHandler_;
    engine::RoutineHandle routine_;
    bool isWorks_ = false;
    bool starting_ = false;  // the routine runs its first steps inside Convert
    float workDuration_ = 0;
};

}  // namespace magicshop
