/*
 * Checks the labels that stand in the game world and the panel fitted to the screen's safe area.
 * Storage labels are joined to a zone, started with Init, and then have to follow items that land
 * or leave. The canvas rotator and the safe area component have no such call in these tests: they
 * act when the scene steps, so the camera, canvas or screen is set up first and the result is read
 * after a frame. Missing parts must lead to one warning and leave the rest of the object working.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/base/LogCapture.h"
#include "engine/camera/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/player/ImmutableStorageZone.h"
#include "game/ui/LocalWorldCanvasRotator.h"
#include "game/ui/SafeArea.h"
#include "game/ui/StorageCapacitySubscriber.h"
#include "tests/game/player_backpack/BackpackFixtures.h"
#include "tests/game/ui/UiFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::ui_test;

namespace {

// A storage label on a zone from the backpack scenes (items of 0.2 s flights).
struct LabelScene : backpack_test::BackpackScene {
    // The backpack scene is built first as the base; the interface components are added to it
    // here, before Label attaches one.
    LabelScene() { RegisterUiComponents(); }

    // The zone may be null, which one test uses. Init is left to the caller, and unlike the labels
    // of UiScene the text starts without "editor text".
    StorageCapacitySubscriber* Label(ResourcesZone* zone, GameObject* parent = nullptr) {
        GameObject* object = GetScene().CreateGameObject("FillLabel", parent ? parent->transform() : nullptr);
        auto* label = object->AddComponent<StorageCapacitySubscriber>();
        label->resourcesZone.Reset(zone);
        label->capcityText.Reset(
            GetScene().CreateGameObject("Text", object->transform())->AddComponent<Text>());
        return label;
    }
};

// A storage of type Z holding one item of each given kind.
template <typename Z>
Z* StorageOf(LabelScene& s, const std::vector<std::string>& kinds, int capacity) {
    // The items are placed at the shelf's own position and handed over in Init, so the storage
    // holds them from the start with no flight to wait for. That is why a label can read 3/10
    // right after its own Init.
    GameObject* object = s.GetScene().CreateGameObject("Shelf");
    object->GetTransform().SetPosition({5, 0, 0});
    Z* zone = object->AddComponent<Z>();
    zone->defaultPatternPreferences.center.Reset(object->transform());
    auto list = std::make_shared<ResourceList>();
    for (const std::string& kind : kinds) list->emplace_back(s.Item(kind, {5, 0, 0}));
    zone->Init(list, capacity);
    return zone;
}

const std::string& TextOf(const StorageCapacitySubscriber& label) {
    return label.capcityText.Peek()->GetText();
}

}  // namespace

template <typename Z>
class StorageCapacitySubscriberOn : public ::testing::Test {};
// The kit's storage and the shelf (a fixed storage that characters fill).
using LabelledZones = ::testing::Types<BaseStorageZone, ImmutableStorageZone>;
// Runs each typed test below once per zone type, with TypeParam standing for the type, so the
// label has to work with both storages through their common ResourcesZone.
TYPED_TEST_SUITE(StorageCapacitySubscriberOn, LabelledZones);

TYPED_TEST(StorageCapacitySubscriberOn, ShowsHeldItemsOverCapacityAfterEveryLandingAndEveryItemThatLeaves) {
    LabelScene s;
    TypeParam* storage = StorageOf<TypeParam>(s, {"Potion", "Potion", "Potion"}, 10);
    StorageCapacitySubscriber* label = s.Label(storage);
    label->Init();
    EXPECT_EQ(TextOf(*label), "3/10");

    ASSERT_TRUE(storage->TryReceive(s.Item("Potion")));
    EXPECT_EQ(TextOf(*label), "3/10") << "an item in flight is not held yet";
    // Before this call three items are held and a fourth is on its way; landing is what makes it
    // four.
    s.Land();
    EXPECT_EQ(TextOf(*label), "4/10");

    Ref<IBaseResource> taken;
    ASSERT_TRUE(storage->TryPop(taken));
    EXPECT_EQ(TextOf(*label), "3/10");

    // The label listens to items coming and going, not to the capacity. The next pop makes it read
    // both numbers again, so it jumps from 3/10 to 2/12.
    storage->SetCapacity(12);
    EXPECT_EQ(TextOf(*label), "3/10") << "a capacity change alone waits for the next movement";
    ASSERT_TRUE(storage->TryPop(taken));
    EXPECT_EQ(TextOf(*label), "2/12");
}

TEST(StorageCapacitySubscriber, RegistersAmongManyLabelsWhenFirstActivated) {
    LabelScene s;
    BaseStorageZone* storage = s.Storage({}, 4);
    s.Label(storage);
    // The storage building deactivates its label when it is created and activates it when built.
    GameObject* shelf = s.GetScene().CreateGameObject("Shelf");
    shelf->SetActive(false);
    // The parent is inactive, so this label is not active when it is added and must stay out of
    // the registry until the shelf is switched on.
    StorageCapacitySubscriber* later = s.Label(storage, shelf);
    RegisteredList<StorageCapacitySubscriber> labels;
    ASSERT_TRUE(MC::Instance()->GetComponents<StorageCapacitySubscriber>(s.playerDB.get(), labels));
    EXPECT_EQ(labels.size(), 1u);
    shelf->SetActive(true);
    ASSERT_TRUE(MC::Instance()->GetComponents<StorageCapacitySubscriber>(s.playerDB.get(), labels));
    ASSERT_EQ(labels.size(), 2u);
    // Labels are listed in the order they registered, so the one activated later comes second.
    EXPECT_EQ(labels[1], later);
}

TEST(StorageCapacitySubscriber, FollowsItsZoneOnceAndStopsWhenDestroyed) {
    LabelScene s;
    BaseStorageZone* storage = s.Storage({"Potion"}, 4);
    // The zone may have subscribers of its own, so the counts are compared with these starting
    // values instead of with zero.
    size_t received = storage->ReceivedCallback().SubscriberCount();
    size_t sent = storage->SentCallback().SubscriberCount();
    StorageCapacitySubscriber* label = s.Label(storage);
    label->Init();
    label->Init();
    EXPECT_EQ(storage->ReceivedCallback().SubscriberCount(), received + 1);
    EXPECT_EQ(storage->SentCallback().SubscriberCount(), sent + 1);
    s.GetScene().Destroy(&label->GetGameObject());
    s.harness.Step();
    EXPECT_EQ(storage->ReceivedCallback().SubscriberCount(), received);
    EXPECT_EQ(storage->SentCallback().SubscriberCount(), sent);
    Ref<IBaseResource> taken;
    // An item leaving once the label is gone has to work with nobody left to show it.
    EXPECT_TRUE(storage->TryPop(taken));
}

TEST(StorageCapacitySubscriber, WithoutAZoneInitReportsItAndShowsNothing) {
    LabelScene s;
    StorageCapacitySubscriber* label = s.Label(nullptr);
    // Text is written by hand so that the final check can tell "left alone" from "cleared".
    label->capcityText->SetText("editor text");
    LogCapture log;
    label->Init();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object of type magicshop::ResourcesZone is real null."), 1);
    EXPECT_EQ(TextOf(*label), "editor text");
}

namespace {

bool SameRotation(Quaternion a, Quaternion b) {
    // A quaternion and its negative describe the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so the limit of 1
    // - 1e-5 accepts a difference of about half a degree.
    return std::abs(Quaternion::Dot(a, b)) > 1 - 1e-5f;
}

// A main camera and a world-space label canvas that faces it.
struct CanvasScene : UiScene {
    explicit CanvasScene(bool withCamera = true) {
        if (withCamera) {
            GameObject* object = Object("Main Camera");
            // The tag is what makes this camera the main one. Without a camera the member stays
            // null.
            object->SetTag(Camera::kMainCameraTag);
            object->GetTransform().SetRotation(Quaternion::Euler({40, 20, 0}));
            camera = object->AddComponent<Camera>();
        }
        GameObject* label = Object("Label");
        label->GetTransform().SetPosition({3, 2, 1});
        canvas = label->AddComponent<Canvas>();
        canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    }

    LocalWorldCanvasRotator* Rotator(bool isStartInit) {
        auto* rotator = canvas->GetGameObject().AddComponent<LocalWorldCanvasRotator>();
        // The flag is set after the component is added but before the first Step, so it is in
        // place when the first frame runs.
        rotator->isStartInit = isStartInit;
        return rotator;
    }
    Quaternion LabelRotation() const { return canvas->GetTransform().Rotation(); }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST(LocalWorldCanvasRotator, MakesTheMainCameraTheWorldCameraAndTakesItsRotationEveryFrame) {
    CanvasScene s;
    LocalWorldCanvasRotator* rotator = s.Rotator(false);
    s.Step();
    EXPECT_EQ(s.canvas->WorldCamera(), s.camera);
    EXPECT_EQ(rotator->CameraMain().Get(), s.camera);
    EXPECT_EQ(rotator->GetCanvas().Get(), s.canvas);
    EXPECT_TRUE(SameRotation(s.LabelRotation(), Quaternion::Euler({40, 20, 0})));

    s.camera->GetTransform().SetRotation(Quaternion::Euler({10, 200, 0}));
    s.Step();
    EXPECT_TRUE(SameRotation(s.LabelRotation(), Quaternion::Euler({10, 200, 0})));
    EXPECT_FLOAT_EQ(s.canvas->GetTransform().Position().x, 3) << "only the rotation is taken";
}

TEST(LocalWorldCanvasRotator, TurnedOnceAtStartItKeepsThatRotation) {
    CanvasScene s;
    s.Rotator(true);
    s.Step();
    EXPECT_EQ(s.canvas->WorldCamera(), s.camera);
    EXPECT_TRUE(SameRotation(s.LabelRotation(), Quaternion::Euler({40, 20, 0})));
    s.camera->GetTransform().SetRotation(Quaternion::Euler({10, 200, 0}));
    // The camera has turned by now, and two more frames run to show that the label does not catch
    // up late.
    s.Step();
    s.Step();
    EXPECT_TRUE(SameRotation(s.LabelRotation(), Quaternion::Euler({40, 20, 0})));
}

TEST(LocalWorldCanvasRotator, WithoutAMainCameraOrACanvasItSaysSo) {
    {
        CanvasScene s(false);
        // A rotation other than the default is used, so that keeping it can be told from resetting
        // it.
        s.canvas->GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
        s.Rotator(false);
        LogCapture log;
        s.Step();
        // Two frames run but one warning is expected: a missing camera is not reported again each
        // frame.
        s.Step();
        EXPECT_EQ(
            log.Count(
                LogLevel::Warning,
                "LocalWorldCanvasRotator Label: there is no main camera; the canvas keeps its rotation."),
            1);
        EXPECT_TRUE(SameRotation(s.LabelRotation(), Quaternion::Euler({0, 90, 0})));
    }
    {
        CanvasScene s;
        // This scene does have a main camera, so the canvas is the only thing missing, and the
        // object can still take the camera's rotation.
        GameObject* plain = s.Object("Plain");
        plain->AddComponent<LocalWorldCanvasRotator>();
        LogCapture log;
        s.Step();
        EXPECT_EQ(
            log.Count(
                LogLevel::Warning,
                "LocalWorldCanvasRotator Plain: there is no Canvas on the object; no world camera is set."),
            1);
        EXPECT_TRUE(SameRotation(plain->GetTransform().Rotation(), Quaternion::Euler({40, 20, 0})))
            << "an object without a canvas still turns";
    }
}

// The rectangle's anchors after the scene starts, for screens and safe areas in pixels.
TEST(SafeArea, AnchorsTheRectangleToTheSafeAreasFractionsOfTheScreen) {
    struct Case {
        int width, height;
        Rect safe;
        Vector2 min, max;
    };
    // The anchors are the edges of the safe rectangle divided by the screen size. In the portrait
    // case the bottom is 102 / 2340, about 0.044, and the top is (102 + 2106) / 2340, about 0.944.
    // In the landscape case the left is 120 / 2400 = 0.05 and the right is (120 + 2160) / 2400 =
    // 0.95.
    const std::vector<Case> cases = {
        {1080, 1920, Rect(0, 0, 1080, 1920), {0, 0}, {1, 1}},
        // a notch at the top and a home bar at the bottom of a portrait phone
        {1080, 2340, Rect(0, 102, 1080, 2106), {0, 102.0f / 2340}, {1, 2208.0f / 2340}},
        // a landscape phone with the notch on the left
        {2400, 1080, Rect(120, 0, 2160, 1080), {0.05f, 0}, {0.95f, 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        UiScene s;
        // The screen values are set before the first Step, since that is when the component is
        // expected to read them.
        Screen::SetSize(c.width, c.height);
        Screen::SetSafeArea(c.safe);
        GameObject* panel = s.Object("Panel");
        auto* rect = panel->AddComponent<RectTransform>();
        panel->AddComponent<SafeArea>();
        s.Step();
        EXPECT_NEAR(rect->AnchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(rect->AnchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(rect->AnchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(rect->AnchorMax().y, c.max.y, 1e-6f);
        // Done once: a later change of the safe area is not followed.
        Screen::SetSafeArea(Rect(0, 0, static_cast<float>(c.width) / 2, static_cast<float>(c.height)));
        // If the new area, half as wide as the screen, were followed, the right anchor would
        // become 0.5 instead of staying at 1 or 0.95.
        s.Step();
        EXPECT_NEAR(rect->AnchorMax().x, c.max.x, 1e-6f);
        // The screen values are static and outlive the scene, so they are put back for the next
        // case and for other tests. The checks above are EXPECTs, which do not leave the test, so
        // this line is reached even after a mismatch.
        Screen::Reset();
    }
}

TEST(SafeArea, WithoutARectTransformItSaysSo) {
    UiScene s;
    s.Object("Panel")->AddComponent<SafeArea>();
    LogCapture log;
    s.Step();
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  "SafeArea Panel: there is no RectTransform on the object; the safe area is not applied."),
        1);
}
