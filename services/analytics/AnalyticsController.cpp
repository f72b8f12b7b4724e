/*
 * Reports game progress through one funnel: the hub's handlers and the period routine build a name
 * and a text, and Report keeps them, drops them or passes them to the analytics wrapper. Awake can
 * only listen, since the wrapper is looked up in Init; Init then opens the funnel, replays what
 * was kept and starts the periods. The period number lives in the level record, which the routine
 * itself advances.
 */
#include "services/analytics/AnalyticsController.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/LevelDB.h"
#include "services/analytics/AnalyticsWrapper.h"

namespace magicshop {

void AnalyticsController::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("levelTimeForEvent", levelTimeForEvent);
}

void AnalyticsController::Awake() {
    MC::Instance()->Add<AnalyticsController>(this, SetMode::Force);
    // The level start, in the game layer, finds it by its interface.
    MC::Instance()->Add<IAnalyticsController>(this, SetMode::Force);
    // The level start raises tutorial events before it calls Init (the tutorial starts while the
    // level is set up): the hub of the scene is heard from the start, and what it raises before
    // Init is reported then.
    if (GameEventSystem* hub = GetScene().FindObjectOfType<GameEventSystem>(true)) SubscribeTo(hub);
}

void AnalyticsController::SubscribeTo(GameEventSystem* hub) {
    // Keeps the subscription single when Init finds the same hub that Awake already found.
    if (eventSystem_.Get() == hub) return;
    Unsubscribe();
    eventSystem_.Reset(hub);
    hub->TutorialStartCallback.Subscribe(this, &AnalyticsController::OnTutorialStart);
    hub->TutorialPartCompleteCallback.Subscribe(this, &AnalyticsController::OnTutorialPartComplete);
    hub->TutorialCompleteCallback.Subscribe(this, &AnalyticsController::OnTutorialComplete);
    hub->BuiltCompletedCallback.Subscribe(this, &AnalyticsController::OnBuiltCompleted);
}

void AnalyticsController::Init() {
    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, analytics);
    mediator->GetSingleComponent(this, levelDB);
    GameEventSystem* hub = nullptr;
    if (mediator->GetSingleComponent(this, hub))
        SubscribeTo(hub);
    else
        Unsubscribe();
    // Set before the replay: otherwise Report would put the early events back into beforeInit_ and
    // none would go out.
    initialised_ = true;
    std::vector<std::pair<const char*, std::string>> early;
    early.swap(beforeInit_);
    for (const auto& [eventName, value] : early) Report(eventName, value);
    // Without the level record there is no period number to report.
    if (levelDB) {
        // A repeated Init ends the earlier routine first; two running at once would both advance
        // currentIndex.
        StopRoutine(periods_);
        periods_ = StartRoutine(PlayPeriods());
    }
}

void AnalyticsController::OnDestroy() {
    Unsubscribe();
}

void AnalyticsController::Unsubscribe() {
    GameEventSystem* hub = eventSystem_.Get();
    // Cleared here so that a later SubscribeTo with the same hub is not skipped as already
    // subscribed.
    eventSystem_.Reset(nullptr);
    if (hub == nullptr) return;
    hub->TutorialStartCallback.Unsubscribe(this, &AnalyticsController::OnTutorialStart);
    hub->TutorialPartCompleteCallback.Unsubscribe(this, &AnalyticsController::OnTutorialPartComplete);
    hub->TutorialCompleteCallback.Unsubscribe(this, &AnalyticsController::OnTutorialComplete);
    hub->BuiltCompletedCallback.Unsubscribe(this, &AnalyticsController::OnBuiltCompleted);
}

// With currentIndex at 4 this reports Level_4_Start, after levelTimeForEvent seconds
// Level_4_Complete, then Level_5_Start. The increment must stay between the two sends, as both
// read the index when called. The loop never ends by itself and needs levelDB, which Init checks
// before starting it.
engine::Routine AnalyticsController::PlayPeriods() {
    SendLevelStart();
    for (;;) {
        co_await engine::WaitForSeconds(levelTimeForEvent);
        SendLevelComplete();
        ++levelDB->currentIndex;
        SendLevelStart();
    }
}

void AnalyticsController::Report(const char* eventName, const std::string& value) {
    if (!initialised_) {
        // The name is kept as a bare pointer, which stays valid because the handlers pass the
        // class's string constants.
        beforeInit_.emplace_back(eventName, value);
        return;
    }
    if (!analytics) return;  // the failed lookup in Init has said so
    AnalyticsDictionary data;
    data.Add(eventName, value);
    analytics->ReportEvent(eventName, data, true);
}

void AnalyticsController::SendLevelStart() {
    Report(LevelNumberStart,
           engine::FormatMessage("Level_{0}_Start", {std::to_string(levelDB->currentIndex)}));
}

void AnalyticsController::SendLevelComplete() {
    Report(LevelNumberComplete,
           engine::FormatMessage("Level_{0}_Complete", {std::to_string(levelDB->currentIndex)}));
}

void AnalyticsController::OnTutorialStart() {
    Report(TutorialStart, TutorialStart);
}

void AnalyticsController::OnTutorialPartComplete(int index, const std::string& name) {
    // The key has a literal N for every step, and only the value tells steps apart: index 2 with
    // name "Shop" gives "Tutorial_Step_2_Shop_Complete".
    Report(TutorialStepNComplete,
           engine::FormatMessage("Tutorial_Step_{0}_{1}_Complete", {std::to_string(index), name}));
}

void AnalyticsController::OnTutorialComplete() {
    Report(TutorialComplete, TutorialComplete);
}

void AnalyticsController::OnBuiltCompleted(const std::string& name) {
    Report(BuildingBuilded, "Building_" + name + "_Builded");
}

}  // namespace magicshop
