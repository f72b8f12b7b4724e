#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneFile.h"
#include "game/customers/CustomersRegistration.h"
#include "game/player/FixedStorageComponents.h"
#include "game/production/FireplaceComponents.h"
#include "game/production/ProductionComponents.h"
#include "game/tutorials/BuildTutorial.h"
#include "game/tutorials/InteractionTutorial.h"
#include "game/tutorials/MovementTutorial.h"
#include "game/tutorials/UpgradeTutorial.h"
#include "game/ui/ShopComponents.h"
#include "game/upgrades/UpgradesRegistration.h"
#include "kit/generators/GeneratorsRegistration.h"
#include "kit/zones/ZonesRegistration.h"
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

// Looks up an authored id and casts it to T. Ids name game objects as well as components, so the
// cast also checks the kind: an id that belongs to another type gives null, which the ASSERT_NE
// lines after the lookups turn into a clear failure instead of a crash.
template <typename T>
T* Find(engine::Scene& scene, int id) {
    return dynamic_cast<T*>(scene.FindByInstanceId(id));
}

TEST(TutorialFilesTest, TheLevelFileSetsUpTheControllerItsStepsAndTheArrow) {
    TutorialScene scene;
    // StandInStep exists only in the tests, so it is registered here under the type name the JSON
    // uses. This has to happen before the load, which creates components from those names.
    engine::ComponentRegistry::Instance().Register<StandInStep>("StandInStep");
    engine::SceneLoadResult loaded =
        engine::SceneFile::LoadText(scene.GetScene(), kTutorials, "tutorials.scene.json");
    // A failed load stops the test with the first error as its message; the check for an empty
    // list keeps errors[0] from reading past the end.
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
    // The list in the file is [12, 11], so Move (12) comes first although Build (11) is authored
    // before it. Both ids are used by the controller ahead of the objects that define them, so
    // this also covers references to objects that come later in the text.
    EXPECT_EQ(controller->tutorials[0].Get(), move);
    EXPECT_EQ(controller->tutorials[1].Get(), build);
    EXPECT_TRUE(controller->isTutorialActive);
    EXPECT_EQ(build->tutorialName, "build");
    EXPECT_FLOAT_EQ(build->focusDuration, 2.5f);
    // The size is asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(build->disabledObjects.size(), 1u);
    EXPECT_EQ(build->disabledObjects[0].Get(), scene.GetScene().FindByInstanceId(30));
    ASSERT_EQ(build->enabledObjects.size(), 1u);
    EXPECT_EQ(build->enabledObjects[0].Get(), scene.GetScene().FindByInstanceId(31));

    EXPECT_EQ(navigateArrow->uiIndicator.Get(), scene.GetScene().FindByInstanceId(22));
    // Id 23 is the Marker game object, but the field holds a transform: the load has to turn one
    // into the other. The check therefore goes from the transform back to its game object and
    // compares the id, while uiIndicator above is compared with its object directly.
    ASSERT_NE(navigateArrow->arrow.Get(), nullptr);
    EXPECT_EQ(navigateArrow->arrow->GetGameObject().InstanceId(), 23);
    EXPECT_FLOAT_EQ(navigateArrow->yOffset, 1.5f);
    // The authored rotation is (10, 20, 0); y differs from both other components, so a mix-up of
    // axes would show.
    EXPECT_FLOAT_EQ(navigateArrow->indicatorRotation.y, 20);

    // The loaded controller and arrow are the registered ones.
    TutorialController* registered = nullptr;
    // TutorialScene has already created and registered a controller of its own, so the lookups
    // below also show that the loaded one took its place. For the arrow there is no earlier one,
    // as the scene makes it only on request.
    NavigateArrow* registeredArrow = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(controller, registered));
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(controller, registeredArrow));
    EXPECT_EQ(registered, controller);
    EXPECT_EQ(registeredArrow, navigateArrow);
}

// Each step kind with the objects it points at, as docs/tutorials.md shows them; the required
// upgrade is the game's own speed upgrade asset.
constexpr const char* kSteps = R"({"objects": [
  {"id": 100, "name": "Tutorials", "components": [{"type": "TutorialController", "id": 101, "fields": {
      "tutorials": [111, 121, 131, 141]}}], "children": [
    {"id": 110, "name": "Movement", "components": [{"type": "MovementTutorial", "id": 111, "fields": {
        "tutorialName": "movement", "enabledObjects": [201], "movementTipAnimation": 205,
        "requiredDragToFinish": 1.5, "startCoinBalance": 25}}]},
    {"id": 120, "name": "Interaction", "components": [{"type": "InteractionTutorial", "id": 121, "fields": {
        "focusDuration": 2, "fireplace": 303, "storageZone": 311, "cashbox": 321,
        "fireplaceHintOffset": {"x": 0, "y": 2.5, "z": 0}, "coinsToFinish": 30, "npcFocusDuration": 2.5,
        "tutorialLvlData": {"generatingDuration": 1.5, "capacity": 4}}}]},
    {"id": 130, "name": "BuildShelf", "components": [{"type": "BuildTutorial", "id": 131, "fields": {
        "focusDuration": 2, "buildingController": 331, "coinsToHideHint": 3}}]},
    {"id": 140, "name": "UpgradeSpeed", "components": [{"type": "UpgradeTutorial", "id": 141, "fields": {
        "focusDuration": 2, "upgradeTableTrigger": 341, "requiredUpgrade": 700001, "targetLvl": 1,
        "closeButton": 351}}]}]},
  {"id": 200, "name": "Canvas", "components": [{"type": "RectTransform", "id": 202}, {"type": "Canvas", "id": 203}],
   "children": [
    {"id": 201, "name": "JoystickHint", "active": false, "components": [{"type": "RectTransform", "id": 204}],
     "children": [
      {"id": 206, "name": "Hand", "components": [
        {"type": "RectTransform", "id": 207, "fields": {"anchorMin": {"x": 0.5, "y": 0.2},
            "anchorMax": {"x": 0.5, "y": 0.2}, "sizeDelta": {"x": 160, "y": 160}}},
        {"type": "Image", "id": 208, "fields": {"sprite": "Sprites/Hand", "raycastTarget": false,
            "color": {"r": 1, "g": 1, "b": 1, "a": 0}}},
        {"type": "TutorialJoystickHandler", "id": 205, "fields": {"handlerTransform": 207, "handImage": 208,
            "animationData": {"startDelay": 0.3, "switchAlfaTime": 0.25, "beforeStartTapDelay": 0.2,
                "afterStartTapDelay": 0.2, "afterMoveDelay": 0.1, "movementDuration": 0.4, "moveOffset": 120,
                "handDefaultSprite": "Sprites/Hand", "handTapSprite": "Sprites/HandTap"}}}]}]}]},
  {"id": 300, "name": "PotionFireplace", "components": [
    {"type": "CommonResourceGenerator", "id": 302}, {"type": "Fireplace", "id": 303, "fields": {
        "generator": 302, "storageZone": 305}}],
   "children": [{"id": 304, "name": "Output", "components": [{"type": "BaseStorageZone", "id": 305}]}]},
  {"id": 310, "name": "PotionShelf", "components": [{"type": "PrecalculatedImmutableStorage", "id": 311}]},
  {"id": 320, "name": "CashboxCoins", "components": [{"type": "CashboxCoinStorage", "id": 321}]},
  {"id": 330, "name": "ShelfStation", "components": [{"type": "BuildingController", "id": 331}]},
  {"id": 340, "name": "ShopZone", "components": [{"type": "ShopOpenerTriggerListener", "id": 341}]},
  {"id": 350, "name": "ShopPanel", "children": [{"id": 351, "name": "Close"}]}]})";

// Loads one step of each real kind under a single controller and follows every kind's links to the
// objects it needs. Values in the text are mostly non-zero and differ between neighbouring fields,
// so a field that is left unread or swapped with another stands out.
TEST(TutorialFilesTest, EveryStepKindAndTheHandReadTheirFieldsFromTheLevelFile) {
    TutorialScene scene;
    // TutorialScene registers the tutorial components itself; the level text also names upgrade,
    // shop, production, fireplace, generator, zone, storage and customer types. All of them must
    // be known before LoadText meets their names.
    RegisterUpgradesComponents();
    RegisterShopComponents();
    RegisterProductionComponents();
    RegisterFireplaceComponents();
    RegisterGeneratorComponents();
    RegisterZoneComponents();
    RegisterFixedStorageComponents();
    RegisterCustomerComponents();
    // The required upgrade is an asset, not an object in this text, so id 700001 can be resolved
    // only while the database points at the game's assets. The root is built from the source
    // directory, which keeps the test independent of the directory it is run from.
    engine::AssetDatabase::Instance().SetRoot(std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets");
    engine::SceneLoadResult loaded = engine::SceneFile::LoadText(scene.GetScene(), kSteps, "steps.scene.json");
    // The database is shared by the whole process, so it is cleared before the first assertion: a
    // failing ASSERT returns at once and would otherwise leave this root behind for later tests.
    engine::AssetDatabase::Instance().Clear();
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    engine::Scene& s = scene.GetScene();

    auto* controller = Find<TutorialController>(s, 101);
    ASSERT_NE(controller, nullptr);
    // Four different step classes share one list, in the order 111, 121, 131, 141.
    ASSERT_EQ(controller->TutorialCount(), 4);

    auto* movement = Find<MovementTutorial>(s, 111);
    // The hand sits under JoystickHint, which is authored inactive; lookup by id has to reach it
    // all the same.
    auto* hand = Find<TutorialJoystickHandler>(s, 205);
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(controller->tutorials[0].Get(), movement);
    // The step refers to the handler component (205) on the Hand object, not to the object itself
    // (206).
    EXPECT_EQ(movement->movementTipAnimation.Get(), hand);
    EXPECT_FLOAT_EQ(movement->requiredDragToFinish, 1.5f);
    EXPECT_EQ(movement->startCoinBalance, 25);
    EXPECT_EQ(hand->handlerTransform.Get(), Find<engine::RectTransform>(s, 207));
    EXPECT_EQ(hand->handImage.Get(), Find<engine::Image>(s, 208));
    // These values lie one level deeper, in the nested animationData object, and show that structs
    // inside a component are read field by field.
    EXPECT_FLOAT_EQ(hand->animationData.movementDuration, 0.4f);
    EXPECT_FLOAT_EQ(hand->animationData.moveOffset, 120);
    EXPECT_EQ(hand->animationData.handTapSprite, "Sprites/HandTap");

    auto* interaction = Find<InteractionTutorial>(s, 121);
    ASSERT_NE(interaction, nullptr);
    EXPECT_EQ(interaction->fireplace.Get(), Find<Fireplace>(s, 303));
    // The text creates a PrecalculatedImmutableStorage under id 311, and the lookup asks for
    // ImmutableStorageZone; the cast succeeds when the first is also the second, so the step can
    // be given a specific kind of storage through a general field.
    EXPECT_EQ(interaction->storageZone.Get(), Find<ImmutableStorageZone>(s, 311));
    EXPECT_EQ(interaction->cashbox.Get(), Find<CashboxCoinStorage>(s, 321));
    // y is the only component of the offset that is not zero, so it alone tells a read value from
    // an empty one.
    EXPECT_FLOAT_EQ(interaction->fireplaceHintOffset.y, 2.5f);
    EXPECT_EQ(interaction->coinsToFinish, 30);
    EXPECT_FLOAT_EQ(interaction->npcFocusDuration, 2.5f);
    // Another nested object: tutorialLvlData holds the fireplace-related duration and capacity
    // given as 1.5 and 4.
    EXPECT_FLOAT_EQ(interaction->tutorialLvlData.generatingDuration, 1.5f);
    EXPECT_EQ(interaction->tutorialLvlData.capacity, 4);

    auto* build = Find<BuildTutorial>(s, 131);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->buildingController.Get(), Find<BuildingController>(s, 331));
    EXPECT_EQ(build->coinsToHideHint, 3);

    auto* upgrade = Find<UpgradeTutorial>(s, 141);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->upgradeTableTrigger.Get(), Find<ShopOpenerTriggerListener>(s, 341));
    // Asserted before the pointer is followed. The database has been cleared by now, so this also
    // shows that the step's reference stays usable after the load without it.
    ASSERT_TRUE(upgrade->requiredUpgrade);
    EXPECT_EQ(upgrade->requiredUpgrade->Id(), 700001);
    EXPECT_EQ(upgrade->targetLvl, 1);
    // Close (351) is a plain game object without components, so it is compared as found, with no
    // cast.
    EXPECT_EQ(upgrade->closeButton.Get(), s.FindByInstanceId(351));
}

}  // namespace
}  // namespace magicshop::tutorials_test
