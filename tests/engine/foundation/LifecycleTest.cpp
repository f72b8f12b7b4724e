/*
 * Runs scenes frame by frame and compares the order of lifecycle calls with expected lists. A
 * recording component and a recording system append to one journal owned by the test, so their
 * interleaving shows in a single sequence. Calls made at once by adding components or by
 * activating and disabling are checked before a frame is stepped; calls that belong to a frame
 * appear after Step or StepFrames. Some tests clear the journal in between, so that each
 * comparison covers one stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

// Records every lifecycle call with the component's name into a shared journal.
class Recorder : public Component {
public:
    // The tag prefixes each entry, as in A.Pause, so that recorders sharing a journal can be told
    // apart. Only the pointer is kept: the journal must stay alive as long as lifecycle calls can
    // still arrive.
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "R") : journal_(journal), tag_(tag) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& what) { journal_->push_back(tag_ + "." + what); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// A system that notes where in the frame it runs.
class RecordingSystem : public SceneSystem {
public:
    explicit RecordingSystem(std::vector<std::string>* j) : journal(j) {}
    void FixedStep(Scene&, float) override { journal->push_back("System.FixedStep"); }
    void Update(Scene&, float) override { journal->push_back("System.Update"); }
    void LateUpdate(Scene&, float) override { journal->push_back("System.LateUpdate"); }
    std::vector<std::string>* journal;
};

}  // namespace

TEST(Lifecycle, OrderOfOneFrameIsAsDocumented) {
    SceneHarness h(0.02f);  // one physics step per frame
    std::vector<std::string> j;
    h.GetScene().AddSystem<RecordingSystem>(&j);
    GameObject* o = h.GetScene().CreateGameObject("A");
    o->AddComponent<Recorder>(&j);
    EXPECT_EQ(j, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    j.clear();
    h.Step();
    // Within each of the three phases components run before systems. Start comes before the first
    // FixedUpdate, not merely before the first Update.
    EXPECT_EQ(j, (std::vector<std::string>{"R.Start", "R.FixedUpdate", "System.FixedStep", "R.Update",
                                           "System.Update", "R.LateUpdate", "System.LateUpdate"}));
    j.clear();
    h.Step();
    EXPECT_EQ(j.front(), "R.FixedUpdate");  // Start only once
    j.clear();
    h.GetScene().Destroy(o);
    EXPECT_TRUE(j.empty()) << "deferred destruction runs at the end of the frame";
    h.Step();
    // The component of the destroyed object gets no frame calls in this last frame, only OnDisable
    // and OnDestroy after the systems' late update.
    EXPECT_EQ(j, (std::vector<std::string>{"System.FixedStep", "System.Update", "System.LateUpdate",
                                           "R.OnDisable", "R.OnDestroy"}));
}

TEST(Lifecycle, FixedStepsFollowTheFixedRateNotTheFrameRate) {
    // Declared before the harness and so destroyed after it: calls made while the scene is torn
    // down would still find a live journal.
    std::vector<std::string> j;
    SceneHarness h(0.05f);
    h.GetScene().GetTime().fixedDeltaTime = 0.02f;
    h.GetScene().CreateGameObject()->AddComponent<Recorder>(&j);
    // Each frame of 0.05 s holds 2.5 physics steps, so the remainder must carry over: rounding
    // down in each frame would give 8 steps, not 10.
    h.StepFrames(4);  // 0.2 s -> 10 physics steps
    EXPECT_EQ(std::count(j.begin(), j.end(), "R.FixedUpdate"), 10);
    EXPECT_EQ(std::count(j.begin(), j.end(), "R.Update"), 4);
}

TEST(Lifecycle, InactiveObjectAwakensAtFirstActivation) {
    std::vector<std::string> j;
    SceneHarness h;
    GameObject* parent = h.GetScene().CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = h.GetScene().CreateGameObject("C", &parent->GetTransform());
    // Awake does not run here, because the object is inactive through its parent although its own
    // flag is set.
    child->AddComponent<Recorder>(&j);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    h.StepFrames(2);
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Reactivation repeats OnEnable but not Awake, and Start does not appear until a frame is
    // stepped.
    EXPECT_EQ(j, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable"}));
    h.Step();
    EXPECT_EQ(j[4], "R.Start");
}

TEST(Lifecycle, ActivationFlagsOwnAndEffective) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* a = s.CreateGameObject("A");
    GameObject* b = s.CreateGameObject("B", &a->GetTransform());
    GameObject* c = s.CreateGameObject("C", &b->GetTransform());
    b->SetActive(false);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    // Moving the child out from under the inactive parent activates it.
    c->GetTransform().SetParent(&a->GetTransform());
    EXPECT_TRUE(c->ActiveInHierarchy());
    c->GetTransform().SetParent(&b->GetTransform());
    EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallsAndStartWaitsForEnable) {
    std::vector<std::string> j;
    SceneHarness h;
    auto* r = h.GetScene().CreateGameObject()->AddComponent<Recorder>(&j);
    // Awake and OnEnable already ran inside AddComponent; disabling before the first frame leaves
    // Start pending.
    r->SetEnabled(false);
    h.StepFrames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.OnDisable"}));
    r->SetEnabled(true);
    h.Step();
    // Entries 0 to 2 were checked above, so index 3 is the first call after enabling again.
    EXPECT_EQ(j[3], "R.OnEnable");
    EXPECT_EQ(j[4], "R.Start");
    EXPECT_EQ(j[5], "R.FixedUpdate");
}

TEST(Lifecycle, AppNotificationsReachAwakenedComponentsOfActiveObjects) {
    std::vector<std::string> j;
    SceneHarness h;
    h.GetScene().CreateGameObject()->AddComponent<Recorder>(&j, "A");
    GameObject* off = h.GetScene().CreateGameObject();
    off->SetActive(false);
    // Added to an inactive object, so B is not awakened and must be missing from all three
    // notifications.
    off->AddComponent<Recorder>(&j, "B");
    j.clear();
    h.GetScene().ApplicationPause(true);
    h.GetScene().ApplicationPause(false);
    h.GetScene().ApplicationQuit();
    EXPECT_EQ(j, (std::vector<std::string>{"A.Pause", "A.Resume", "A.Quit"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    std::vector<std::string> j;
    SceneHarness h;
    // A physics step would put N.FixedUpdate between N.Start and N.Update in the last comparison.
    h.GetScene().GetTime().fixedDeltaTime = 10;  // no physics steps in this test
    struct Spawner : Component {
        std::vector<std::string>* j;
        bool done = false;
        explicit Spawner(std::vector<std::string>* jj) : j(jj) {}
        void Update() override {
            // Without this guard each frame would add another recorder, and the second comparison
            // would contain N.Awake again.
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>(j, "N");
        }
    };
    h.GetScene().CreateGameObject()->AddComponent<Spawner>(&j);
    h.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"N.Awake", "N.OnEnable"}))
        << "a component that has not started gets no frame calls";
    j.clear();
    h.Step();
    EXPECT_EQ(j, (std::vector<std::string>{"N.Start", "N.Update", "N.LateUpdate"}));
}

TEST(Lifecycle, OnActivationComponentsSeeTheirChildrenAlreadyActive) {
    SceneHarness h;
    struct Finder : Component {
        bool sawChild = false;
        bool sawChildOnEnable = false;
        void Awake() override { sawChild = gameObject()->GetComponentInChildren<Transform>() != nullptr && Child(); }
        void OnEnable() override { sawChildOnEnable = Child(); }
        // The count is tested first so that GetChild(0) is reached only when there is a child.
        bool Child() const {
            return GetTransform().ChildCount() > 0 && GetTransform().GetChild(0)->GetGameObject().ActiveInHierarchy();
        }
    };
    GameObject* parent = h.GetScene().CreateGameObject("P");
    parent->SetActive(false);
    h.GetScene().CreateGameObject("C", &parent->GetTransform());
    // The parent is inactive, so Awake waits for SetActive below, by which time the child exists
    // and can be looked at.
    auto* finder = parent->AddComponent<Finder>();
    parent->SetActive(true);
    EXPECT_TRUE(finder->sawChild);
    EXPECT_TRUE(finder->sawChildOnEnable);
}
