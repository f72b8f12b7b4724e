#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/IAnalyticsController.h"

namespace magicshop {

class AnalyticsWrapper;
class GameEventSystem;
class LevelDB;

// Turns the game's progress into analytics events: tutorial start, step and end from the event
// hub, finished buildings, and play periods of three minutes ("levels") numbered by the saved
// LevelDB.currentIndex. Every event has one parameter, keyed by the event's name.
class AnalyticsController : public engine::Component, public IAnalyticsController {
public:
    static constexpr const char* TutorialStart = "Tutorial_Start";
    static constexpr const char* TutorialStepNComplete = "Tutorial_Step_N_Complete";
    static constexpr const char* TutorialComplete = "Tutorial_Complete";
    static constexpr const char* LevelNumberStart = "Level_Number_Start";
    static constexpr const char* LevelNumberComplete = "Level_Number_Complete";
    static constexpr const char* BuildingBuilded = "Building_builded";

    AnalyticsController() { RequestFrameCalls(0); }

    // Game seconds of one play period.
    float levelTimeForEvent = 180;

    // Called by the level start (through IAnalyticsController) once the interface is set up: finds
    // the wrapper, the level record and the hub, subscribes to the hub's tutorial and building
    // events (heard since the controller was created, when the scene's hub was there), reports
    // the events raised before, in order, and starts the play periods.
    void Init() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine PlayPeriods();
    void Report(const char* eventName, const std::string& value);
    void SendLevelStart();
    void SendLevelComplete();
    void OnTutorialStart();
    void OnTutorialPartComplete(int index, const std::string& name);
    void OnTutorialComplete();
    void OnBuiltCompleted(const std::string& name);
    void SubscribeTo(GameEventSystem* hub);
    void Unsubscribe();

    std::shared_ptr<LevelDB> levelDB;
    std::shared_ptr<AnalyticsWrapper> analytics;
    engine::Ref<GameEventSystem> eventSystem_;
    engine::RoutineHandle periods_;
    bool initialised_ = false;
    std::vector<std::pair<const char*, std::string>> beforeInit_;
};

}  // namespace magicshop
