/*
 * Checks the small helper functions for null tests, lists, arrays, exceptions and vectors,
 * including the exact texts they log. Much of it turns on three states of an engine reference:
 * live, dead (set, but its object was destroyed) and empty. Helpers differ in whether a dead
 * reference counts as null, so the tests put the states side by side. A LogCapture, or the one
 * inside the scene harness, shows which calls log and which stay silent.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/extensions/ArrayExtension.h"
#include "core/extensions/EngineObjectExtension.h"
#include "core/extensions/ExceptionExtensions.h"
#include "core/extensions/IListExtension.h"
#include "core/extensions/ObjectExtension.h"
#include "core/extensions/Vector3Extension.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace magicshop;
using engine::LogLevel;

namespace {

// Raw and shared pointers go through the same functions. The plain tests log nothing, and the
// logging ones speak only when the object is null.
TEST(ObjectExtension, TestsPlainReferencesAndLogsAsDocumented) {
    engine::LogCapture log;
    int value = 0;
    int* set = &value;
    int* unset = nullptr;
    std::shared_ptr<int> shared = std::make_shared<int>(1);
    std::shared_ptr<int> empty;

    EXPECT_TRUE(ObjectExtension::IsNull(unset));
    EXPECT_FALSE(ObjectExtension::IsNull(shared));
    EXPECT_TRUE(ObjectExtension::NotNull(set));
    EXPECT_FALSE(ObjectExtension::NotNull(empty));
    EXPECT_EQ(log.Size(), 0u);

    EXPECT_FALSE(ObjectExtension::IsNull(set, "missing"));
    EXPECT_EQ(log.Size(), 0u);
    // The message given by the caller goes out at the Log level, while the fixed text of LogIfNull
    // and LogNotNull below is a warning.
    EXPECT_TRUE(ObjectExtension::IsNull(empty, "missing"));
    EXPECT_EQ(log.Count(LogLevel::Log, "missing"), 1);

    log.Clear();
    EXPECT_FALSE(ObjectExtension::LogIfNull(shared));
    EXPECT_TRUE(ObjectExtension::LogNotNull(set));
    EXPECT_EQ(log.Size(), 0u);
    // Both functions warn about null and differ in what they return: LogIfNull answers true for
    // null and LogNotNull answers false. Hence two warnings from the two calls.
    EXPECT_TRUE(ObjectExtension::LogIfNull(unset));
    EXPECT_FALSE(ObjectExtension::LogNotNull(empty));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object is null."), 2);
}

// The log texts below contain this type's qualified name, so renaming it or moving it out of the
// anonymous namespace changes what they must expect.
struct Probe : engine::Component {};

class EngineObjectExtensionTest : public ::testing::Test {
protected:
    engine::SceneHarness harness;
    // Refers to the capture inside the harness, so the harness has to be declared before it.
    engine::LogCapture& log = harness.GetLog();
    // Gives each probe a game object of its own, so that destroying one leaves the others alive.
    Probe* NewProbe() { return harness.GetScene().CreateGameObject("probe")->AddComponent<Probe>(); }
};

TEST_F(EngineObjectExtensionTest, ADestroyedObjectCountsAsNullExceptForTheReferenceTest) {
    engine::Ref<Probe> live(NewProbe());
    engine::Ref<Probe> dead(NewProbe());
    engine::Ref<Probe> empty;
    harness.GetScene().Destroy(dead.Get());

    EXPECT_FALSE(EngineObjectExtension::IsNull(live));
    EXPECT_TRUE(EngineObjectExtension::IsNull(dead));
    EXPECT_TRUE(EngineObjectExtension::IsNull(empty));
    EXPECT_TRUE(EngineObjectExtension::NotNull(live));
    EXPECT_FALSE(EngineObjectExtension::NotNull(dead));

    // The overload with a message looks at the reference itself, unlike the one without. A dead
    // reference is still set, so the result is false and nothing is logged.
    EXPECT_FALSE(EngineObjectExtension::IsNull(dead, "gone")) << "the reference itself is still set";
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_TRUE(EngineObjectExtension::IsNull(empty, "gone"));
    EXPECT_EQ(log.Count(LogLevel::Log, "gone"), 1);
}

TEST_F(EngineObjectExtensionTest, LogIfNullTellsDestroyedFromRealNull) {
    engine::Ref<Probe> live(NewProbe());
    engine::Ref<Probe> dead(NewProbe());
    engine::Ref<Probe> empty;
    harness.GetScene().Destroy(dead.Get());

    EXPECT_FALSE(EngineObjectExtension::LogIfNull(live));
    EXPECT_TRUE(EngineObjectExtension::LogNotNull(live));
    EXPECT_EQ(log.Size(), 0u);

    // The two kinds of null get different texts: one says that the object was destroyed, the other
    // that there never was one in the reference.
    EXPECT_TRUE(EngineObjectExtension::LogIfNull(dead));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Object of type (anonymous namespace)::Probe has been destroyed. Here is null."),
              1);
    EXPECT_TRUE(EngineObjectExtension::LogIfNull(empty));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object of type (anonymous namespace)::Probe is real null."), 1);
    EXPECT_FALSE(EngineObjectExtension::LogNotNull(empty));
    // One warning for the dead reference and two for the empty one, as LogNotNull warned as well.
    EXPECT_EQ(log.Size(), 3u);
}

TEST_F(EngineObjectExtensionTest, DestroyNotNullDestroysOnlyLiveObjects) {
    engine::Ref<Probe> probe(NewProbe());
    engine::Ref<engine::GameObject> object(probe->gameObject());
    // Destroying the game object takes its component with it, and both references are dead at
    // once, without waiting for a frame.
    EngineObjectExtension::DestroyNotNull(object);
    EXPECT_TRUE(object.IsDead());
    EXPECT_TRUE(probe.IsDead());
    EngineObjectExtension::DestroyNotNull(object);  // already dead: nothing happens
    EngineObjectExtension::DestroyNotNull(engine::Ref<Probe>());
    // A frame after the repeated and empty calls, so that anything they had put off would happen
    // now.
    harness.Step();

    engine::Ref<Probe> component(NewProbe());
    // A raw pointer is accepted as well as a reference.
    EngineObjectExtension::DestroyNotNull(component.Get());
    EXPECT_TRUE(component.IsDead());
    // Dead is not the same as empty: the reference still remembers that it was set.
    EXPECT_FALSE(object.IsEmpty());
}

TEST(IListExtension, IndexArithmetic) {
    const std::vector<int> empty;
    const std::vector<int> three = {1, 2, 3};
    // An empty list gives 0 and not -1, so the last index alone does not tell an empty list from
    // one with a single element. ContainsIndex does.
    EXPECT_EQ(IListExtension::LastIndex(empty), 0);
    EXPECT_FALSE(IListExtension::ContainsIndex(empty, 0));
    EXPECT_EQ(IListExtension::LastIndex(three), 2);
    struct Case {
        int index;
        bool contains;
        bool isLast;
    };
    // For three elements, 2 is the last index and 3 is just past the end. The case of -1 is
    // expected to count as contained, so a true result here does not by itself mean that the index
    // is 0 or more.
    for (const Case& c :
         std::vector<Case>{{-1, true, false}, {0, true, false}, {2, true, true}, {3, false, false}}) {
        EXPECT_EQ(IListExtension::ContainsIndex(three, c.index), c.contains) << c.index;
        EXPECT_EQ(IListExtension::IsLastIndex(three, c.index), c.isLast) << c.index;
    }
    EXPECT_FALSE(IListExtension::IsLastIndex(empty, 0))
        << "0 is the last index of nothing, but not contained";

    EXPECT_TRUE(IListExtension::IsNullOrEmpty(empty));
    // A bare nullptr has no element type to deduce, hence the cast.
    EXPECT_TRUE(IListExtension::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(IListExtension::IsNullOrEmpty(std::shared_ptr<std::vector<int>>()));
    EXPECT_FALSE(IListExtension::IsNullOrEmpty(&three));
}

TEST(IListExtension, RemoveLastItem) {
    engine::LogCapture log;
    std::vector<int> list = {1, 2};
    IListExtension::RemoveLastItem(list);
    EXPECT_EQ(list, std::vector<int>{1});
    IListExtension::RemoveLastItem(list);
    // The third removal meets an empty list: it logs one error and leaves the list as it is.
    IListExtension::RemoveLastItem(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, IListExtension::kRemoveFromEmpty), 1);
}

// The action takes each element by reference and may dereference it without a check, because null
// elements never reach it.
TEST(ArrayExtension, DoWithEveryoneSkipsNullElements) {
    int a = 1, b = 2;
    std::vector<int*> pointers = {&a, nullptr, &b};
    std::vector<int> seen;
    ArrayExtension::DoWithEveryone(pointers, [&](int*& p) { seen.push_back(*p); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    // Null elements at both ends and one value between them, so one call is expected out of three.
    std::array<std::shared_ptr<int>, 3> shared = {nullptr, std::make_shared<int>(5), nullptr};
    int count = 0;
    ArrayExtension::DoWithEveryone(shared, [&](std::shared_ptr<int>&) { ++count; });
    EXPECT_EQ(count, 1);
    ArrayExtension::DoWithEveryone(shared, nullptr);  // no action: nothing to do

    engine::SceneHarness harness;
    engine::Ref<Probe> live(harness.GetScene().CreateGameObject("a")->AddComponent<Probe>());
    engine::Ref<Probe> dead(harness.GetScene().CreateGameObject("b")->AddComponent<Probe>());
    harness.GetScene().Destroy(dead.Get());
    // A dead handle is skipped like an empty one, so only the live probe is visited.
    std::vector<engine::Ref<Probe>> handles = {dead, live, engine::Ref<Probe>()};
    std::vector<Probe*> visited;
    ArrayExtension::DoWithEveryone(handles, [&](engine::Ref<Probe>& h) { visited.push_back(h.Get()); });
    EXPECT_EQ(visited, (std::vector<Probe*>{live.Get()}));

    EXPECT_TRUE(ArrayExtension::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_TRUE(ArrayExtension::IsNullOrEmpty(static_cast<std::vector<int>*>(nullptr)));
    EXPECT_FALSE(ArrayExtension::IsNullOrEmpty(pointers));
}

// Each call gives a single warning of three parts, each ended by a line break: the message, the
// stack trace and the source.
TEST(ExceptionExtensions, LogsMessageStackTraceAndSourceAsOneWarning) {
    engine::LogCapture log;
    ExceptionExtensions::Debug(std::runtime_error("disk on fire"));
    ExceptionExtensions::Debug("bad digits", "at Decode", "magicshop::BinaryEncryption");
    std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // A standard exception carries no stack trace, so its line stays empty, and the exception's
    // type name serves as the source.
    EXPECT_EQ(warnings[0], "disk on fire\n\nstd::runtime_error\n");
    EXPECT_EQ(warnings[1], "bad digits\nat Decode\nmagicshop::BinaryEncryption\n");
}

TEST(Vector3Extension, RotateTurnsAVectorByAQuaternion) {
    engine::Vector3 turned =
        Vector3Extension::Rotate(engine::Vector3::Forward(), engine::Quaternion::Euler(0, 90, 0));
    // A quarter turn about the y axis takes Forward to positive x; a turn the other way would give
    // -1. The tolerance is there because the rotation is computed in floating point.
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(turned.y, 0, 1e-5);
    EXPECT_NEAR(turned.z, 0, 1e-5);
}

}  // namespace
