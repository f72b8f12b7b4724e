/*
 * Loads a small interface scene from JSON text and checks that the game's UI components work when
 * a level file wires them up instead of code. Saved coins and items and the screen's safe area are
 * set before loading; the counters and the customer's popup are then initialised by hand, and one
 * frame is run for the components that begin work on their own. Objects are looked up by the ids
 * written in the JSON, so the numbers in the test and in the text must change together.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/LocalWorldCanvasRotator.h"
#include "game/ui/RequiredResourcesPopUp.h"
#include "game/ui/ResourcesWalletTracker.h"
#include "game/ui/StorageCapacitySubscriber.h"
#include "game/ui/WalletTracker.h"
#include "tests/game/ui/UiFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::ui_test;

namespace {

// The interface as the level file sets it up: a safe-area panel with the coin counter and two
// carried-items counters (one starting hidden), a customer's bubble on a world canvas that
// turns with the camera, and a fill label without its storage.
constexpr const char* kInterface = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera",
   "transform": {"rotation": {"x": 45, "y": 0, "z": 0}},
   "components": [{"type": "Camera", "id": 2}]},
  {"id": 10, "name": "Hud", "components": [{"type": "Canvas", "id": 11}, {"type": "RectTransform", "id": 12}],
   "children": [
     {"id": 13, "name": "Safe", "components": [{"type": "RectTransform", "id": 14}, {"type": "SafeArea", "id": 15}],
      "children": [
        {"id": 20, "name": "Coins", "components": [{"type": "WalletTracker", "id": 21, "fields": {"walletText": 23}}],
         "children": [{"id": 22, "name": "Text", "components": [{"type": "Text", "id": 23}]}]},
        {"id": 30, "name": "Counters", "components": [{"type": "ResourcesWalletTracker", "id": 31}],
         "children": [
           {"id": 32, "name": "Potions",
            "components": [{"type": "ResourceWallet", "id": 33,
                            "fields": {"walletCount": 35, "bindedResourceTypes": [{"value": "Potion"}]}}],
            "children": [{"id": 34, "name": "Text", "components": [{"type": "Text", "id": 35}]}]},
           {"id": 36, "name": "Crystals", "active": false,
            "components": [{"type": "ResourceWallet", "id": 37,
                            "fields": {"walletCount": 39,
                                       "bindedResourceTypes": [{"value": "Crystal"}, {"value": "Gem"}]}}],
            "children": [{"id": 38, "name": "Text", "components": [{"type": "Text", "id": 39}]}]}]}]}]},
  {"id": 40, "name": "Customer",
   "components": [{"type": "RequiredResourcesPopUp", "id": 41, "fields": {"background": 42}}],
   "children": [
     {"id": 42, "name": "Bubble", "active": false,
      "components": [{"type": "Canvas", "id": 43, "fields": {"renderMode": 2}},
                     {"type": "LocalWorldCanvasRotator", "id": 44, "fields": {"isStartInit": true}}],
      "children": [
        {"id": 45, "name": "PotionLine", "active": false,
         "components": [{"type": "RequiredResourcePopUpTab", "id": 46,
                         "fields": {"requiredResourcesText": 48, "bindedResourceTypes": [{"value": "Potion"}]}}],
         "children": [{"id": 47, "name": "Text", "components": [{"type": "Text", "id": 48}]}]}]}]},
  {"id": 50, "name": "FillLabel",
   "components": [{"type": "StorageCapacitySubscriber", "id": 51, "fields": {"capcityText": 53}}],
   "children": [{"id": 52, "name": "Text", "components": [{"type": "Text", "id": 53}]}]}]})";

// Gives null both for an unknown id and for an object of another type, so a wrong id or a
// component that was not created shows up as a null pointer.
template <typename T>
T* Find(Scene& scene, int id) {
    return dynamic_cast<T*>(scene.FindByInstanceId(id));
}

}  // namespace

TEST(UiFiles, TheLevelFileSetsUpCountersBubblesLabelsAndTheSafeArea) {
    UiScene s;
    // The scene text names a Camera component, so that type has to be registered before the text
    // is loaded.
    RegisterCameraComponents();
    Screen::SetSize(1000, 2000);
    // The area runs from y = 100 to y = 1900 on a screen 2000 high, which gives the anchors 100 /
    // 2000 = 0.05 and 1900 / 2000 = 0.95 checked at the end.
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    s.playerDB->coins.SetValue(12);
    // Gem is the second of the two kinds bound to the Crystals counter, so a total of 2 also
    // proves that the whole list of kinds was read. No potions are stored, which is why the other
    // counter must end up hidden.
    s.playerDB->storedResourceAmounts.Set(ResourceType("Gem"), 2);
    SceneLoadResult loaded = SceneFile::LoadText(s.GetScene(), kInterface, "interface.scene.json");
    // Stops here on a failed load, since everything below depends on the loaded objects; the first
    // error is printed if there is one.
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);

    auto* coins = Find<WalletTracker>(s.GetScene(), 21);
    auto* counters = Find<ResourcesWalletTracker>(s.GetScene(), 31);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(counters, nullptr);
    // The counters show the saved amounts as soon as Init returns; no frame has run at this point.
    coins->Init();
    counters->Init();
    EXPECT_EQ(Find<Text>(s.GetScene(), 23)->GetText(), "12");
    auto* crystals = Find<ResourceWallet>(s.GetScene(), 37);
    ASSERT_NE(crystals, nullptr);
    EXPECT_TRUE(Shown(*crystals)) << "an inactive wallet is found and shown when its kinds are carried";
    EXPECT_EQ(TextOf(*crystals), "2");
    // This counter starts active in the scene text, so being hidden now is the work of Init.
    EXPECT_FALSE(Shown(*Find<ResourceWallet>(s.GetScene(), 33)));

    auto* popup = Find<RequiredResourcesPopUp>(s.GetScene(), 41);
    ASSERT_NE(popup, nullptr);
    auto required = std::make_shared<RequiredResourcesPopUp::Counts>();
    auto current = std::make_shared<RequiredResourcesPopUp::Counts>();
    required->Add(ResourceType("Potion"), 2);
    current->Add(ResourceType("Potion"), 0);
    // Both the bubble and its potion line are inactive in the scene text, so Init has to find the
    // line through an inactive parent. It also makes the bubble active ahead of the frame run
    // below, in which the bubble's own components start.
    popup->Init(required, current);
    EXPECT_TRUE(popup->background->ActiveSelf());
    // Id 48 is the Text that the line refers to by number, so the right wording here shows that
    // this reference was resolved on loading.
    EXPECT_EQ(Find<Text>(s.GetScene(), 48)->GetText(), "0/2");

    auto* label = Find<StorageCapacitySubscriber>(s.GetScene(), 51);
    ASSERT_NE(label, nullptr);
    // The label has no storage to report on, so only its reference to the text is checked.
    EXPECT_TRUE(label->capcityText.IsAlive());

    s.Step();  // the safe area and the bubble's canvas start
    auto* safe = Find<RectTransform>(s.GetScene(), 14);
    EXPECT_FLOAT_EQ(safe->AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(safe->AnchorMax().y, 0.95f);
    auto* bubble = Find<Canvas>(s.GetScene(), 43);
    // The scene text gives this canvas no camera; it has to pick up the one tagged as main.
    EXPECT_EQ(bubble->WorldCamera(), Find<Camera>(s.GetScene(), 2));
    // Neither the bubble nor its parent has a rotation in the scene text, so the 45 degrees can
    // only come from following the camera's tilt.
    EXPECT_NEAR(bubble->GetTransform().EulerAngles().x, 45, 1e-3f);
    // The screen size and safe area are set through static calls and would outlast this scene, so
    // they are put back for the tests that follow.
    Screen::Reset();
}
