/*
 * Checks a progress bar that mirrors a generator's cycles and a tracker that tilts a label toward
 * the main camera. The bar tests wire a bar to a generator, step the scene so that the bar starts
 * and subscribes, and then read the fill and which of the two images is active. The tracker tests
 * place a camera and a label by hand and read the label's rotation after a step. Both use the same
 * base scene, with frames of 1 s for the bar and 0.1 s for the tracker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "game/production/CanvasCameraTracker.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/production/GeneratorProgressBar.h"
#include "game/production/ProductionComponents.h"
#include "tests/kit/generators/GeneratorFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::generators_test;

namespace {

// A generator of potions every 5 s (frames of 1 s) and a progress bar above it.
struct BarScene : GeneratorScene {
    BarScene() : GeneratorScene(1.0f) {
        RegisterProductionComponents();
        generator = Generator<CommonResourceGenerator>("Potion", 5.0f);
        generator->Init(creator);
    }

    // Builds a bar with its two images as children and sets its references before it starts, which
    // happens in the next step. Both images are active at first, so neither ShowsProgress nor
    // ShowsFinish holds until an event switches them.
    GeneratorProgressBar* Bar() {
        GameObject* object = GetScene().CreateGameObject("ProgressBar");
        GeneratorProgressBar* bar = object->AddComponent<GeneratorProgressBar>();
        bar->generator.Reset(generator);
        bar->progressBar.Reset(
            GetScene().CreateGameObject("Fill", object->transform())->AddComponent<Image>());
        bar->finishImage.Reset(
            GetScene().CreateGameObject("Done", object->transform())->AddComponent<Image>());
        return bar;
    }

    CommonResourceGenerator* generator = nullptr;
};

// Tests both images, so a bar that shows both or neither counts as no valid state.
bool ShowsProgress(const GeneratorProgressBar& bar) {
    return bar.progressBar->GetGameObject().ActiveSelf() && !bar.finishImage->GetGameObject().ActiveSelf();
}
bool ShowsFinish(const GeneratorProgressBar& bar) {
    return !bar.progressBar->GetGameObject().ActiveSelf() && bar.finishImage->GetGameObject().ActiveSelf();
}

}  // namespace

TEST(GeneratorProgressBar, ShowsTheRunningCycleAndTheFinishImageAfterEveryStop) {
    BarScene s;
    GeneratorProgressBar* bar = s.Bar();
    s.Step();  // the bar starts and subscribes

    // The second pass shows that a stop leaves the bar subscribed and that a new start takes it
    // back from the finish image.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        s.generator->StartGenerating();
        EXPECT_TRUE(ShowsProgress(*bar));
        EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0);
        // Two seconds of 5 give 0.4.
        s.StepFrames(2);
        EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0.4f);
        s.StepFrames(3);  // the item is made and a new cycle begins
        EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0);
        EXPECT_TRUE(ShowsProgress(*bar));
        // One second into the second cycle gives 0.2, so the stop below has a fill to clear.
        s.Step();
        EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0.2f);

        s.generator->StopGenerating();
        EXPECT_TRUE(ShowsFinish(*bar));
        EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0);
        EXPECT_FALSE(bar->IsGeneratingShown());
    }
}

TEST(GeneratorProgressBar, ABarStartedAfterItsGeneratorFollowsTheFillButSwitchesImagesOnlyAtTheNextEvent) {
    BarScene s;
    // The run starts before the bar exists, so the bar misses its start events and can learn of
    // the run only by asking the generator when it starts itself.
    s.generator->StartGenerating();
    GeneratorProgressBar* bar = s.Bar();
    s.Step();  // the bar starts in this frame, before the routines resume
    EXPECT_TRUE(bar->IsGeneratingShown());
    // The first second of 5 gives 0.2: the bar subscribed early enough in the frame to receive
    // that frame's progress.
    EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0.2f);
    EXPECT_TRUE(bar->progressBar->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bar->finishImage->GetGameObject().ActiveSelf()) << "images are not switched at start";

    // These four frames complete the 5 s, and the next cycle's start event is the first one the
    // bar hears.
    s.StepFrames(4);  // cycle end: a start event
    EXPECT_TRUE(ShowsProgress(*bar));
}

TEST(GeneratorProgressBar, AnIdleGeneratorLeavesTheFillAtZero) {
    BarScene s;
    GeneratorProgressBar* bar = s.Bar();
    s.Step();
    // Progress raised by hand while the bar shows no run does not fill it.
    s.generator->InvokeGenerationProcessedCallback(0.6f);
    // The bar subscribed in the step above, so a fill of 0 means that it received 0.6 and ignored
    // it.
    EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0);
}

TEST(GeneratorProgressBar, ABarDestroyedBeforeItsGeneratorIsNoLongerCalled) {
    BarScene s;
    GeneratorProgressBar* bar = s.Bar();
    s.Step();
    s.generator->StartGenerating();
    // The bar is destroyed in the middle of a run. The counts are read after a further step, by
    // which time the bar has to have left all three lists.
    s.GetScene().Destroy(&bar->GetGameObject());
    s.Step();
    EXPECT_EQ(s.generator->GeneratingProcessedCallback.SubscriberCount(), 0u);
    EXPECT_EQ(s.generator->GenerationStartedCallback.SubscriberCount(), 0u);
    EXPECT_EQ(s.generator->GenerationStoppedCallback.SubscriberCount(), 0u);
    // No expectation follows: the progress, the cycle end and the stop only have to run through
    // without calling into the destroyed bar.
    s.StepFrames(6);
    s.generator->StopGenerating();
}

TEST(GeneratorProgressBar, WithoutAGeneratorItOnlyFacesTheCamera) {
    BarScene s;
    GeneratorProgressBar* bar = s.Bar();
    // Cleared before the first step, so the bar already starts with an empty reference and warns
    // once.
    bar->generator.Reset();
    LogCapture log;
    s.Step();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object of type magicshop::CommonResourceGenerator is real null."),
              1);
}

namespace {

struct TrackerScene : GeneratorScene {
    TrackerScene() : GeneratorScene(0.1f) { RegisterProductionComponents(); }

    // The tag goes on before the component, so the object is already marked as the main camera
    // when the Camera is added.
    Camera* MainCamera(Vector3 at) {
        GameObject* object = GetScene().CreateGameObject("Main Camera");
        object->SetTag(Camera::kMainCameraTag);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<Camera>();
    }
};

}  // namespace

TEST(CanvasCameraTracker, TiltsTowardTheCameraAboutItsLocalXAxisOnly) {
    struct Case {
        const char* name;
        Vector3 camera;
        float parentYaw;
    };
    // In each case the label is at (0, 2, 0) in the world, as turning the parent about y does not
    // move a point on that axis. The camera is therefore 3 units above it, and only the sideways
    // offset and the parent's yaw vary.
    for (const Case& c :
         {Case{"camera straight ahead and above", {0, 5, 5}, 0}, Case{"camera off to the side", {3, 5, 5}, 0},
          Case{"label under a turned parent", {3, 5, 5}, 90}}) {
        SCOPED_TRACE(c.name);
        TrackerScene s;
        Camera* camera = s.MainCamera(c.camera);
        GameObject* parent = s.GetScene().CreateGameObject("Station");
        parent->GetTransform().SetRotation(Quaternion::Euler(0, c.parentYaw, 0));
        GameObject* label = s.GetScene().CreateGameObject("Label", parent->transform());
        label->GetTransform().SetLocalPosition({0, 2, 0});
        auto* tracker = label->AddComponent<CanvasCameraTracker>();
        s.Step();
        EXPECT_EQ(tracker->CameraTransform().Get(), camera->transform());

        Quaternion local = label->GetTransform().LocalRotation();
        // A pure turn about x has the form (x, 0, 0, w). The y and z parts must be exactly zero,
        // and the unit length checked below shows that the rest was normalized after they were
        // dropped.
        EXPECT_FLOAT_EQ(local.y, 0);
        EXPECT_FLOAT_EQ(local.z, 0);
        EXPECT_NEAR(local.x * local.x + local.w * local.w, 1, 1e-5f);
        // The local forward axis stays in the label's own y-z plane and leans toward the camera's
        // height.
        Vector3 forward = local * Vector3::Forward();
        EXPECT_NEAR(forward.x, 0, 1e-5f);
        // Rules out a label that was never tilted. The absolute value leaves the direction open;
        // the world-space check at the end settles it.
        EXPECT_GT(std::abs(forward.y), 0.1f);
        const Vector3 toCamera = c.camera - label->GetTransform().Position();
        Vector3 worldForward = label->GetTransform().Forward();
        // The camera is 3 units higher, so the product is positive only if the label's forward
        // axis points upward in the world as well.
        EXPECT_GT(worldForward.y * toCamera.y, 0) << "tilted up toward the camera above";
    }
}

TEST(CanvasCameraTracker, ACameraBehindTheLabelLeavesNoTiltToKeep) {
    // Looking back turns the label half round about y: its rotation then has (almost) no x and w
    // parts, and what is left of it is no rotation at all.
    TrackerScene s;
    s.MainCamera({0, 5, -5});
    GameObject* label = s.GetScene().CreateGameObject("Label");
    // The label starts tilted, so ending near identity shows that the tracker wrote the rotation.
    // It does so within a single frame of 0.1 s, without easing.
    label->GetTransform().SetRotation(Quaternion::Euler(30, 0, 0));
    label->AddComponent<CanvasCameraTracker>();
    s.Step();
    EXPECT_NEAR(Quaternion::Angle(label->GetTransform().LocalRotation(), Quaternion::Identity()), 0, 1e-2f);
}

TEST(CanvasCameraTracker, FollowsAMovingCameraEveryFrame) {
    TrackerScene s;
    Camera* camera = s.MainCamera({0, 5, 5});
    GameObject* label = s.GetScene().CreateGameObject("Label");
    label->AddComponent<CanvasCameraTracker>();
    s.Step();
    Quaternion before = label->GetTransform().LocalRotation();
    // Seen from the origin, the camera drops from 45 degrees of elevation (5 up, 5 ahead) to about
    // 11 (1 up, 5 ahead), far more than the 1 degree asked for.
    camera->GetTransform().SetPosition({0, 1, 5});
    s.Step();
    EXPECT_GT(Quaternion::Angle(before, label->GetTransform().LocalRotation()), 1.0f);
}

TEST(CanvasCameraTracker, WithoutAMainCameraTheLabelKeepsItsRotation) {
    TrackerScene s;
    GameObject* label = s.GetScene().CreateGameObject("Label");
    // Turned about all three axes, so a tracker that still cleared the y and z parts would be
    // noticed.
    const Quaternion turned = Quaternion::Euler(10, 20, 30);
    label->GetTransform().SetRotation(turned);
    label->AddComponent<CanvasCameraTracker>();
    LogCapture log;
    // Two frames but one warning: the missing camera is reported once, not in every frame.
    s.StepFrames(2);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Label: there is no main camera to face; the label keeps its rotation."),
        1);
    EXPECT_NEAR(Quaternion::Angle(label->GetTransform().Rotation(), turned), 0, 1e-3f);
}
