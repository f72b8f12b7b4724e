/*
 * Exercises the lifetime of scene objects and components, the searches over them and the
 * transforms that nest them. Ordinary destruction has two stages: handles read dead at once, while
 * OnDestroy and the release of memory wait for the end of the frame, which a test reaches by
 * stepping the harness. DestroyImmediate runs OnDestroy without that wait. The last tests compare
 * searches by type with hand-written lists, then with a plain walk after random changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {
// Writes its name to a shared log when destroyed, so a test can read the order of destruction. The
// log is set only after AddComponent returns and may stay null, hence the check.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnDestroy() override {
        if (log) log->push_back(name);
    }
};
struct Other : Component {};
}  // namespace

TEST(Handles, TellEmptyLiveAndDeadApart) {
    SceneHarness h;
    Ref<GameObject> empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_FALSE(empty.IsDead());

    GameObject* o = h.GetScene().CreateGameObject("X");
    Ref<GameObject> ref(o);
    Ref<Probe> probe(o->AddComponent<Probe>());
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(ref.Get(), o);

    h.GetScene().Destroy(o);
    EXPECT_TRUE(ref.IsDead()) << "a destroyed object's handles read dead at once";
    EXPECT_TRUE(probe.IsDead());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(ref.Peek(), nullptr) << "its memory lasts until the end of the frame";
    h.Step();
    EXPECT_TRUE(ref.IsDead());
    EXPECT_EQ(ref.Peek(), nullptr);
    // A handle whose object is gone for good still reads dead, so having lost an object can be
    // told from never having had one.
    EXPECT_FALSE(ref.IsEmpty());
}

TEST(Destruction, DeferredImmediateAndDelayed) {
    std::vector<std::string> log;
    SceneHarness h(0.1f);
    Scene& s = h.GetScene();
    auto make = [&](const std::string& name) {
        GameObject* o = s.CreateGameObject(name);
        auto* p = o->AddComponent<Probe>();
        p->log = &log;
        p->name = name;
        return o;
    };
    GameObject* deferred = make("deferred");
    GameObject* immediate = make("immediate");
    GameObject* delayed = make("delayed");
    s.Destroy(deferred);
    s.DestroyImmediate(immediate);
    // With steps of 0.1 s the delay of 0.35 s has not run out after three steps (0.3 s) and has
    // after the fourth (0.4 s).
    s.Destroy(delayed, 0.35f);
    EXPECT_EQ(log, std::vector<std::string>{"immediate"});
    EXPECT_EQ(s.ObjectCount(), 2u);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"immediate", "deferred"}));
    h.StepFrames(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(Ref<GameObject>(delayed).IsAlive());
    h.Step();
    EXPECT_EQ(log.back(), "delayed");
    EXPECT_EQ(s.ObjectCount(), 0u);
}

TEST(Destruction, DestroyingAParentDestroysItsChildrenAndAComponentAlone) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* parent = s.CreateGameObject("P");
    Ref<GameObject> child(s.CreateGameObject("C", &parent->GetTransform()));
    GameObject* keeper = s.CreateGameObject("K");
    Ref<Other> other(keeper->AddComponent<Other>());
    s.Destroy(parent);
    EXPECT_TRUE(child.IsDead());
    s.Destroy(other.Get());
    h.Step();
    EXPECT_TRUE(other.IsDead());
    EXPECT_EQ(keeper->GetComponent<Other>(), nullptr);
    EXPECT_EQ(s.ObjectCount(), 1u);
    // The transform cannot be destroyed on its own.
    s.Destroy(&keeper->GetTransform());
    EXPECT_TRUE(h.GetLog().Contains(LogLevel::Error, "transform"));
}

TEST(Scene, FindsComponentsInSceneChildrenAndParents) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* root = s.CreateGameObject("root");
    GameObject* mid = s.CreateGameObject("mid", &root->GetTransform());
    GameObject* leaf = s.CreateGameObject("leaf", &mid->GetTransform());
    auto* inLeaf = leaf->AddComponent<Other>();
    mid->SetActive(false);
    // The leaf itself was not deactivated; its inactive parent is enough to hide it from searches
    // that do not pass true.
    EXPECT_EQ(s.FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(s.FindObjectOfType<Other>(true), inLeaf);
    EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), inLeaf);
    mid->SetActive(true);
    EXPECT_EQ(root->GetComponentsInChildren<Other>().size(), 1u);
    auto* inRoot = root->AddComponent<Other>();
    // The search upwards starts at the object itself, so the leaf finds its own component, while
    // mid has none and goes on to the root.
    EXPECT_EQ(leaf->GetComponentInParent<Other>(), inLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Other>(), inRoot);
    EXPECT_EQ(s.Find("leaf"), leaf);
    EXPECT_EQ(s.FindByInstanceId(leaf->InstanceId()), leaf);
    EXPECT_LT(leaf->InstanceId(), 0) << "run-time ids are negative";
}

TEST(Scene, UnloadKeepsObjectsMarkedToSurvive) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* kept = s.CreateGameObject("kept");
    kept->DontDestroyOnLoad();
    Ref<GameObject> child(s.CreateGameObject("keptChild", &kept->GetTransform()));
    Ref<GameObject> gone(s.CreateGameObject("gone"));
    s.UnloadObjects();
    EXPECT_TRUE(gone.IsDead());
    EXPECT_TRUE(child.IsAlive());
    // The two are the marked object and its child, which was not marked itself but survives with
    // its parent.
    EXPECT_EQ(s.ObjectCount(), 2u);
}

TEST(Transform, WorldAndLocalPoseThroughParents) {
    SceneHarness h;
    Scene& s = h.GetScene();
    Transform& p = s.CreateGameObject("p")->GetTransform();
    Transform& c = s.CreateGameObject("c")->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetPosition({0, 0, 5});
    // Keeping the world pose means solving for a local one: the offset (-10, 0, 5), turned back by
    // 90 degrees and halved, gives the local position (-2.5, 0, -5), and a local scale of 0.5
    // keeps the world scale at 1.
    c.SetParent(&p, true);
    EXPECT_NEAR(c.Position().z, 5, 1e-4);
    EXPECT_NEAR(c.Position().x, 0, 1e-4);
    EXPECT_NEAR(c.LossyScale().x, 1, 1e-5);
    Vector3 local = c.LocalPosition();
    c.SetParent(nullptr, false);
    EXPECT_NEAR((c.Position() - local).Magnitude(), 0, 1e-4) << "without keeping the world pose, the local one stays";
    c.SetParent(&p, false);
    Vector3 world = p.TransformPoint({0, 0, 1});
    EXPECT_NEAR(world.x, 12, 1e-4) << "yaw 90 turns forward to +x, scaled by 2";
    Vector3 back = p.InverseTransformPoint(world);
    EXPECT_NEAR(back.z, 1, 1e-4);
    EXPECT_NEAR(p.Forward().x, 1, 1e-5);
    // Parenting under a descendant is refused.
    p.SetParent(&c);
    EXPECT_EQ(p.Parent(), nullptr);
}

TEST(Transform, LookAtAndRotateTowards) {
    SceneHarness h;
    Transform& t = h.GetScene().CreateGameObject()->GetTransform();
    t.SetPosition({1, 0, 1});
    t.LookAt(Vector3{1, 0, -4});
    EXPECT_NEAR(t.Forward().z, -1, 1e-5);
    Vector3 turned = Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, 30 * Mathf::Deg2Rad, 0);
    EXPECT_NEAR(Vector3::Angle(turned, {0, 0, 1}), 30, 1e-3);
    EXPECT_NEAR(turned.Magnitude(), 1, 1e-5);
    // The limit is in radians: 2 is about 115 degrees, more than the 90 between the vectors, so
    // the turn stops at the target instead of passing it.
    Vector3 reached = Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, 2.0f, 0);
    EXPECT_NEAR(reached.x, 1, 1e-5);
    Vector3 e = Quaternion::Euler(10, 250, 0).EulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 250, 1e-3);
}

// The scene remembers what it found of a type: asking again after each kind of change must see
// the change, in the order of objects and components.
TEST(FindObjectsOfType, SeesEveryAdditionRemovalAndActivationBetweenTwoCalls) {
    SceneHarness h;
    Scene& s = h.GetScene();
    struct Derived : Other {};
    GameObject* a = s.CreateGameObject("A");
    GameObject* b = s.CreateGameObject("B");
    Other* first = a->AddComponent<Other>();
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{first}));
    Other* second = b->AddComponent<Derived>();  // a component added: found, derived types too
    Other* third = a->AddComponent<Other>();
    // Order goes by object first and by component within it: third was added last but sits on A,
    // so it comes before second on B.
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{first, third, second}));
    EXPECT_EQ(s.FindObjectOfType<Derived>(), second);
    b->SetActive(false);  // deactivated: skipped unless asked for, and back once active
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{first, third}));
    EXPECT_EQ(s.FindObjectsOfType<Other>(true), (std::vector<Other*>{first, third, second}));
    b->SetActive(true);
    EXPECT_EQ(s.FindObjectOfType<Derived>(), second);
    s.Destroy(first);  // a destroyed component reads gone at once and after the frame
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{third, second}));
    h.Step();
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{third, second}));
    s.Destroy(b);  // so does a destroyed object
    EXPECT_EQ(s.FindObjectOfType<Derived>(), nullptr);
    h.Step();
    GameObject* c = s.CreateGameObject("C");  // a new object, after the others
    Other* fourth = c->AddComponent<Other>();
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{third, fourth}));
    s.DestroyImmediate(a);
    EXPECT_EQ(s.FindObjectsOfType<Other>(), (std::vector<Other*>{fourth}));
}

// The lists found by type are kept up to date as the scene changes rather than built anew:
// after each of many random changes (objects made, nested and destroyed with their children,
// components added to old and new objects and destroyed, the object list compacted once it is
// mostly holes) they must read exactly as a plain walk of the scene's objects does.
TEST(FindObjectsOfType, KeepsMatchingAPlainWalkOfTheSceneThroughRandomChanges) {
    SceneHarness h;
    Scene& s = h.GetScene();
    struct Derived : Other {};
    // Handles rather than pointers, so that entries of destroyed objects can stay in the list and
    // read null, and the order of the rest is kept.
    std::vector<Ref<GameObject>> made;  // in the order made: the scene's order of its objects
    // Builds the expected answer without the scene's own search. It does not look at whether an
    // object is active, so it matches only the search that includes inactive ones.
    auto walk = [&]() {
        std::vector<Other*> out;
        for (const Ref<GameObject>& ref : made)
            if (GameObject* o = ref.Get())
                for (const auto& c : o->Components())
                    if (auto* t = dynamic_cast<Other*>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
        return out;
    };
    std::uint32_t seed = 7;
    // The fixed seed makes each run take the same steps. Unsigned arithmetic wraps at 2^32, and
    // the low 8 bits, the least random ones, are shifted out. n must not be 0. The first call
    // turns 7 into 1025555898, which shifted is 4006077, and modulo 6 gives 3.
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto live = [&]() {
        std::vector<GameObject*> out;
        for (const Ref<GameObject>& ref : made)
            if (GameObject* o = ref.Get()) out.push_back(o);
        return out;
    };
    // Asking this early means the scene already has an answer for the type, which the changes
    // below must then keep up to date.
    EXPECT_TRUE(s.FindObjectsOfType<Other>(true).empty());  // asked before anything exists
    for (int step = 0; step < 600; ++step) {
        const std::vector<GameObject*> objects = live();
        const std::uint32_t kind = next(6);
        // Kinds 0 and 1 create an object, 2 and 3 add or remove a component, 4 and 5 destroy an
        // object. An empty scene creates whatever the kind, which also keeps the other branches
        // from calling next with 0.
        if (kind <= 1 || objects.empty()) {
            Transform* parent = !objects.empty() && next(2) == 0 ? &objects[next(objects.size())]->GetTransform() : nullptr;
            GameObject* o = s.CreateGameObject("O", parent);
            made.emplace_back(o);
            if (next(2) == 0) o->AddComponent<Other>();
        } else if (kind == 2) {
            GameObject* o = objects[next(objects.size())];
            if (next(2) == 0) o->AddComponent<Derived>();
            else o->AddComponent<Other>();
        } else if (kind == 3) {
            GameObject* o = objects[next(objects.size())];
            std::vector<Other*> found = o->GetComponents<Other>();
            if (!found.empty()) s.DestroyImmediate(found[next(found.size())]);
        } else {
            s.DestroyImmediate(objects[next(objects.size())]);  // with its children
        }
        // Compared after each step and stopped at the first mismatch, so the message names the
        // change that caused it.
        ASSERT_EQ(s.FindObjectsOfType<Other>(true), walk()) << "after step " << step;
        // Frames end only at steps 0, 50, 100 and so on, so 50 changes pile up between them and
        // the lists must be right without waiting for a frame.
        if (step % 50 == 0) h.Step();
    }
}
