#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneFile.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

// The tutorials as the level file sets them up: the controller with its steps in order (the
// second authored before the first, to show that the list decides), one step's objects and
// building, and the arrow with its two halves.
constexpr const char* kTutorials = R"({"objects": [
  {"id": 1, "name": "Tutorials", "components": [{"type": "TutorialController", "id": 2, "fields": {
      "tutorials": [12, 11], "isTutorialActive": true}}], "children": [
    {"id": 10, "name": "Build", "components": [{"type": "StandInStep", "id": 11, "fields": {
        "tutorialName": "build", "focusDuration": 2.5, "disabledObjects": [30], "enabledObjects": [31],
        "controllersToSetup": []}}]},
    {"id": 13, "name": "Move", "components": [{"type": "StandInStep", "id": 12}]}]},
  {"id": 20, "name": "Arrow", "components": [{"type": "NavigateArrow", "id": 21, "fields": {
      "uiIndicator": 22, "arrow": 23, "yOffset": 1.5, "indicatorRotation": {"x": 10, "y": 20, "z": 0}}}]},
  {"id": 22, "name": "Indicator"},
  {"id": 23, "name": "Marker"},
  {"id": 30, "name": "Joystick"},
  {"id": 31, "name": "Hint"}]})";

template <typename T>
T* Find(engine::Scene& scene, int id) {
    return dynamic_cast<T*>(scene.FindByInstanceId(id));
}

TEST(TutorialFilesTest, TheLevelFileSetsUpTheControllerItsStepsAndTheArrow) {
    TutorialScene scene;
    engine::ComponentRegistry::Instance().Register<StandInStep>("StandInStep");
    engine::SceneLoadResult loaded =
        engine::SceneFile::LoadText(scene.GetScene(), kTutorials, "tutorials.scene.json");
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    scene.harness.Step();

    auto* controller = Find<TutorialController>(scene.GetScene(), 2);
    auto* build = Find<StandInStep>(scene.GetScene(), 11);
    auto* move = Find<StandInStep>(scene.GetScene(), 12);
    auto* navigateArrow = Find<NavigateArrow>(scene.GetScene(), 21);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(build, nullptr);
    ASSERT_NE(move, nullptr);
    ASSERT_NE(navigateArrow, nullptr);

    ASSERT_EQ(controller->TutorialCount(), 2);
    EXPECT_EQ(controller->tutorials[0].Get(), move);
    EXPECT_EQ(controller->tutorials[1].Get(), build);
    EXPECT_TRUE(controller->isTutorialActive);
    EXPECT_EQ(build->tutorialName, "build");
    EXPECT_FLOAT_EQ(build->focusDuration, 2.5f);
    ASSERT_EQ(build->disabledObjects.size(), 1u);
    EXPECT_EQ(build->disabledObjects[0].Get(), scene.GetScene().FindByInstanceId(30));
    ASSERT_EQ(build->enabledObjects.size(), 1u);
    EXPECT_EQ(build->enabledObjects[0].Get(), scene.GetScene().FindByInstanceId(31));

    EXPECT_EQ(navigateArrow->uiIndicator.Get(), scene.GetScene().FindByInstanceId(22));
    ASSERT_NE(navigateArrow->arrow.Get(), nullptr);
    EXPECT_EQ(navigateArrow->arrow->GetGameObject().InstanceId(), 23);
    EXPECT_FLOAT_EQ(navigateArrow->yOffset, 1.5f);
    EXPECT_FLOAT_EQ(navigateArrow->indicatorRotation.y, 20);

    // The loaded controller and arrow are the registered ones.
    TutorialController* registered = nullptr;
    NavigateArrow* registeredArrow = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(controller, registered));
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(controller, registeredArrow));
    EXPECT_EQ(registered, controller);
    EXPECT_EQ(registeredArrow, navigateArrow);
}

}  // namespace
}  // namespace magicshop::tutorials_test
