#pragma once
// Scenes for the tutorial tests: the building scene (hub, camera controller, build queue) plus the
// tutorial record, the controller, stand-in steps that write what happens to them into one
// journal, and a journal of the controller's and the hub's announcements.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "game/bootstrap/TutorialDB.h"
#include "game/tutorials/HintableTutorialBase.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialComponents.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/UIController.h"
#include "tests/game/buildings/BuildingFixtures.h"

namespace magicshop::tutorials_test {

// A step whose goal is reached when the test says so.
class StandInStep : public HintableTutorialBase {
public:
    void Setup() override {
        if (journal) journal->push_back("setup " + GetGameObject().Name());
        HintableTutorialBase::Setup();
    }
    void Undo() override {
        if (journal) journal->push_back("undo " + GetGameObject().Name());
        HintableTutorialBase::Undo();
    }
    void Complete() { InvokeTutorialCompletedCallback(); }

    // The protected parts, for the tests.
    using HintableTutorialBase::controllersToSetup;
    using HintableTutorialBase::disabledObjects;
    using HintableTutorialBase::enabledObjects;
    using HintableTutorialBase::focusDuration;
    using HintableTutorialBase::HideHint;
    using HintableTutorialBase::SetTarget;

    std::vector<std::string>* journal = nullptr;
};

class TutorialScene : public buildings_test::BuildingScene {
public:
    TutorialScene() {
        RegisterTutorialComponents();
        tutorialDB = std::make_shared<TutorialDB>();
        MC::Instance()->Add<TutorialDB>(tutorialDB, SetMode::Force);
        controller = GetScene().CreateGameObject("Tutorials")->AddComponent<TutorialController>();
        hub->TutorialStartCallback.Subscribe([this] { journal.push_back("hub start"); });
        hub->TutorialPartCompleteCallback.Subscribe([this](int index, const std::string& name) {
            journal.push_back("hub part " + std::to_string(index) + " " + name);
        });
        hub->TutorialCompleteCallback.Subscribe([this] { journal.push_back("hub complete"); });
        controller->AllTutorialsCompleted.Subscribe([this] { journal.push_back("all completed"); });
    }

    // Steps "Step0", "Step1", ... appended to the controller's list.
    std::vector<StandInStep*> Steps(int count) {
        std::vector<StandInStep*> made;
        for (int i = 0; i < count; ++i) {
            std::string name = "Step" + std::to_string(controller->tutorials.size());
            auto* step =
                GetScene().CreateGameObject(name, controller->transform())->AddComponent<StandInStep>();
            step->journal = &journal;
            controller->tutorials.emplace_back(step);
            made.push_back(step);
        }
        return made;
    }

    // The game-view and shop-view objects of an interface controller.
    UIController* Interface() {
        auto* ui = GetScene().CreateGameObject("Interface")->AddComponent<UIController>();
        ui->stateObjects.Add(UIState::Game,
                             {engine::Ref<engine::GameObject>(GetScene().CreateGameObject("Hud"))});
        ui->stateObjects.Add(UIState::Shop,
                             {engine::Ref<engine::GameObject>(GetScene().CreateGameObject("Shop"))});
        return ui;
    }

    std::shared_ptr<TutorialDB> tutorialDB;
    TutorialController* controller = nullptr;
    std::vector<std::string> journal;
};

}  // namespace magicshop::tutorials_test
