#pragma once
// Scenes for the tutorial tests: the building scene (hub, camera controller, build queue) plus the
// tutorial record, the controller, stand-in steps that write what happens to them into one
// journal, and a journal of the controller's and the hub's announcements.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bootstrap/TutorialDB.h"
#include "game/tutorials/HintableTutorialBase.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialComponents.h"
#include "game/tutorials/TutorialController.h"
#include "game/tutorials/TutorialJoystickHandler.h"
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

// The joystick hint on a screen canvas: a "Hint" panel at (10, 20) holding the transparent hand
// at (100, 80), whose loop lasts 2.1 s: 0.1 wait, 0.2 fade in, 0.1, tap, 0.1, four moves of 0.2 s
// by 50 units each followed by 0.1, release, 0.2 fade out, 0.2 back.
inline TutorialJoystickHandler* MakeJoystickHand(engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* hint = scene.CreateGameObject("Hint", canvas->transform());
    hint->AddComponent<engine::RectTransform>();
    hint->GetTransform().SetLocalPosition({10, 20, 0});
    engine::GameObject* hand = scene.CreateGameObject("Hand", hint->transform());
    auto* rect = hand->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({30, 40});
    hand->GetTransform().SetLocalPosition({100, 80, 0});
    auto* image = hand->AddComponent<engine::Image>();
    image->sprite = "Sprites/Hand";
    image->SetAlpha(0);
    auto* handler = hand->AddComponent<TutorialJoystickHandler>();
    handler->handlerTransform.Reset(rect);
    handler->handImage.Reset(image);
    AnimationData& data = handler->animationData;
    data.startDelay = 0.1f;
    data.switchAlfaTime = 0.2f;
    data.beforeStartTapDelay = 0.1f;
    data.afterStartTapDelay = 0.1f;
    data.afterMoveDelay = 0.1f;
    data.movementDuration = 0.2f;
    data.moveOffset = 50;
    data.handDefaultSprite = "Sprites/Hand";
    data.handTapSprite = "Sprites/HandTap";
    return handler;
}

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

    // A step of kind T named `name`, appended to the controller's list.
    template <typename T>
    T* AddStep(const std::string& name) {
        auto* step = GetScene().CreateGameObject(name, controller->transform())->AddComponent<T>();
        controller->tutorials.emplace_back(step);
        return step;
    }

    // The level start: Init, then the current step when the sequence is not done.
    void StartTutorials() {
        controller->Init();
        if (!controller->IsTutorialsCompleted()) controller->SetupTutorial(controller->currentTutorialIndex());
    }

    // The objects a step shows while it runs (the field is the level's, protected in code).
    static void SetEnabledObjects(TutorialBase& step, std::vector<engine::GameObject*> objects) {
        struct Access : TutorialBase {
            static std::vector<engine::Ref<engine::GameObject>>& Of(TutorialBase& base) {
                return base.*(&Access::enabledObjects);
            }
        };
        auto& list = Access::Of(step);
        list.clear();
        for (engine::GameObject* object : objects) list.emplace_back(object);
    }

    // The navigation arrow with its world marker (not set up: no screen indicator).
    NavigateArrow* Arrow() {
        auto* navigateArrow = GetScene().CreateGameObject("Arrow")->AddComponent<NavigateArrow>();
        arrowMarker = GetScene().CreateGameObject("Marker");
        navigateArrow->arrow.Reset(arrowMarker->transform());
        return navigateArrow;
    }
    // The arrow's marker stands over `target`, raised by `offset`.
    bool ArrowOn(const engine::Transform* target, engine::Vector3 offset = {}) const {
        return arrowMarker != nullptr && arrowMarker->ActiveSelf() && target != nullptr &&
               (arrowMarker->GetTransform().Position() - target->Position() - offset).Magnitude() < 1e-4f;
    }
    bool ArrowShown() const { return arrowMarker != nullptr && arrowMarker->ActiveSelf(); }
    // The camera is dwelling on `target`.
    bool CameraOn(const engine::Transform* target) const {
        return camera->isFocusing && camera->TargetCamera()->Follow() == target;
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
    engine::GameObject* arrowMarker = nullptr;
    std::vector<std::string> journal;
};

}  // namespace magicshop::tutorials_test
