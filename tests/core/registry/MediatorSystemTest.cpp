/*
 * Exercises a registry that stores objects under their exact type, either one per type or as a
 * list of members. Add returns a slot index, or -1 when it refuses; the lookups fill an output
 * argument and tell whether they found anything, after checking locks and the caller's type
 * against a permission list. Plain objects given as shared pointers are kept alive by the
 * registry, whereas scene objects are not, so dead ones have to be pruned or replaced. The fixture
 * gives each test a fresh registry and a log capture, which is cleared where earlier messages
 * would blur a count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RegistryFixtures.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace magicshop;
using namespace registry_test;
using engine::LogLevel;

namespace {

class MediatorTest : public ::testing::Test {
protected:
    MediatorSystem mediator;
    Caller caller;
    engine::LogCapture log;
};

TEST_F(MediatorTest, SingleRegistrationKeepsTheFirstUnlessForced) {
    auto first = std::make_shared<Service>(1);
    auto second = std::make_shared<Service>(2);
    auto third = std::make_shared<Service>(3);

    int index = mediator.Add<Service>(first, SetMode::None);
    EXPECT_GE(index, 0);

    // SetMode::None never displaces a living registration: the call yields -1 and a warning, and
    // the lookup below still finds id 1.
    EXPECT_EQ(mediator.Add<Service>(second, SetMode::None), -1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The object is already registered! registry_test::Service"), 1);
    std::shared_ptr<Service> found;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, found));
    EXPECT_EQ(found->id, 1);

    // Force swaps the object but keeps the index, so an index received earlier still stands for
    // this type.
    EXPECT_EQ(mediator.Add<Service>(third, SetMode::Force), index) << "forced into the same slot";
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, found));
    EXPECT_EQ(found->id, 3);
}

TEST_F(MediatorTest, RefusedRegistrationsLogAndGiveMinusOne) {
    struct Case {
        const char* what;
        // Wrapped in a function so that the registration runs inside the loop, after the log was
        // cleared, and not while the table is being built.
        std::function<int()> add;
        LogLevel level;
        std::string message;
    };
    // An empty list is still a list. Its address is not null, so the case using it reports the
    // null value and not missing permissions.
    std::vector<TypeId> none;
    const std::vector<Case> cases = {
        {"null plain value", [&] { return mediator.Add<Service>(std::shared_ptr<Service>(), SetMode::None); },
         LogLevel::Log, "Value is null."},
        {"null raw value",
         [&] { return mediator.Add<Service>(static_cast<Service*>(nullptr), SetMode::Force); }, LogLevel::Log,
         "Value is null."},
        {"null value with permissions",
         [&] { return mediator.Add<Service>(std::shared_ptr<Service>(), SetMode::None, &none); },
         LogLevel::Log, "Value is null."},
        {"null permission list",
         [&] { return mediator.Add<Service>(std::make_shared<Service>(), SetMode::None, nullptr); },
         LogLevel::Log, "PermissionTypes is null."},
        {"no marker", [&] { return mediator.Add<Unmarked>(std::make_shared<Unmarked>(), SetMode::None); },
         LogLevel::Warning, "Not implemented interface for the mediator. registry_test::Unmarked"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(c.add(), -1) << c.what;
        EXPECT_EQ(log.Count(c.level, c.message), 1) << c.what;
        // Together with the count above this means exactly one message, so a refusal does not trip
        // a second check as well.
        EXPECT_EQ(log.Size(), 1u) << c.what;
    }
    // A refused registration leaves nothing behind.
    std::shared_ptr<Service> found;
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, found, false));
}

TEST_F(MediatorTest, AMissingMarkerIsReportedOnEveryAttempt) {
    auto value = std::make_shared<Unmarked>();
    EXPECT_EQ(mediator.Add<Unmarked>(value, SetMode::None), -1);
    // Force overrides an existing registration, not the need for a marker. The warning is also not
    // limited to the first attempt, hence the count of 2 below.
    EXPECT_EQ(mediator.Add<Unmarked>(value, SetMode::Force), -1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Not implemented interface for the mediator. registry_test::Unmarked"),
        2);
}

TEST_F(MediatorTest, NotFoundIsLoggedOnlyWhenAsked) {
    std::shared_ptr<Service> service;
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, service, false));
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, service, true));
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Object of type registry_test::Service was not found in the Mediator."),
        1);

    log.Clear();
    RegisteredList<Member> members;
    EXPECT_FALSE(mediator.GetComponents(&caller, members, true));
    // A list that was never registered comes back null, which differs from a registered list with
    // no members left. The message names the list type, not the member type.
    EXPECT_TRUE(members.IsNull());
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "Object of type magicshop::RegisteredList<registry_test::Member> was not found in the Mediator."),
        1);
}

TEST_F(MediatorTest, MatchingIsByExactTypeOnly) {
    auto wrapper = std::make_shared<Wrapper>();
    // The type argument, not the object's class, is the key: this Wrapper is stored as IWrapper.
    ASSERT_GE(mediator.Add<IWrapper>(wrapper, SetMode::None), 0);

    std::shared_ptr<IWrapper> asInterface;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, asInterface));
    EXPECT_EQ(asInterface->Answer(), 42);
    std::shared_ptr<Wrapper> asClass;
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, asClass, false)) << "registered as the interface only";

    // The reverse case needs its own registry, so that the registration under the interface cannot
    // answer for the class.
    MediatorSystem other;
    ASSERT_GE(other.Add<Wrapper>(wrapper, SetMode::None), 0);
    EXPECT_TRUE(other.GetSingleComponent(&caller, asClass));
    EXPECT_FALSE(other.GetSingleComponent(&caller, asInterface, false)) << "registered as the class only";
}

TEST_F(MediatorTest, PlainObjectsStayRegisteredWhileNoOneElseHoldsThem) {
    std::weak_ptr<Service> watch;
    {
        auto service = std::make_shared<Service>(7);
        // A weak pointer watches without owning. Once the block ends, the registry's reference is
        // the one that keeps the service alive.
        watch = service;
        mediator.Add<Service>(service, SetMode::None);
    }
    std::shared_ptr<Service> found;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, found));
    EXPECT_EQ(found->id, 7);
    EXPECT_FALSE(watch.expired());
}

TEST_F(MediatorTest, RawPlainPointersAreHeldWithoutOwnership) {
    Service owned(5);
    ASSERT_GE(mediator.Add<Service>(&owned, SetMode::None), 0);
    Service* raw = nullptr;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, raw));
    EXPECT_EQ(raw, &owned);
    std::shared_ptr<Service> shared;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, shared));
    EXPECT_EQ(shared.get(), &owned);
    // A shared_ptr can point at an object without sharing ownership of it; its count is then 0,
    // and letting it go deletes nothing. That matters here because the object lives on the stack.
    EXPECT_EQ(shared.use_count(), 0) << "no ownership was taken";
}

TEST_F(MediatorTest, CollectionsListMembersInOrderWithDuplicates) {
    auto a = std::make_shared<Member>(1);
    auto b = std::make_shared<Member>(2);
    int index = mediator.Add<Member>(a, SetMode::None);
    // The index belongs to the collection and not to the member, so each registration returns the
    // same one. Nothing is replaced either: the list grows to 3.
    EXPECT_EQ(mediator.Add<Member>(b, SetMode::Force), index) << "setMode is ignored for collections";
    EXPECT_EQ(mediator.Add<Member>(a, SetMode::None), index);

    RegisteredList<Member> members;
    ASSERT_TRUE(mediator.GetComponents(&caller, members));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->id, 1);
    EXPECT_EQ(members[1]->id, 2);
    EXPECT_EQ(members[2], a.get()) << "the same object twice is listed twice";

    // The handed-out list is the registry's own: a later member shows up in it.
    mediator.Add<Member>(std::make_shared<Member>(3), SetMode::None);
    // No new lookup was made; the list obtained earlier went from 3 to 4 by itself.
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[3]->id, 3);
}

TEST_F(MediatorTest, SingleAndCollectionTypesUseTheirOwnSlots) {
    // Single types and collections are numbered separately, each from 0. Service takes single slot
    // 0, Member takes collection slot 0, and IWrapper becomes the second single type, with index
    // 1.
    EXPECT_EQ(mediator.Add<Service>(std::make_shared<Service>(), SetMode::None), 0);
    EXPECT_EQ(mediator.Add<Member>(std::make_shared<Member>(), SetMode::None), 0);
    EXPECT_EQ(mediator.Add<IWrapper>(std::make_shared<Wrapper>(), SetMode::None), 1);
}

class MediatorSceneTest : public MediatorTest {
protected:
    engine::SceneHarness harness;
    // Bound to the scene of the harness, which is declared first because members are initialised
    // in that order.
    engine::Scene& scene = harness.GetScene();
};

TEST_F(MediatorSceneTest, ADestroyedSingleObjectIsPrunedAndItsSlotReused) {
    // Both modes must behave alike, since a dead object leaves nothing for Force to override or
    // for None to protect.
    for (SetMode mode : {SetMode::None, SetMode::Force}) {
        MediatorSystem fresh;
        auto* first = scene.CreateGameObject("first")->AddComponent<SceneService>();
        int index = fresh.Add<SceneService>(first, SetMode::None);
        ASSERT_GE(index, 0);
        SceneService* found = nullptr;
        ASSERT_TRUE(fresh.GetSingleComponent(&caller, found));
        EXPECT_EQ(found, first);

        scene.Destroy(first->gameObject());
        log.Clear();
        EXPECT_FALSE(fresh.GetSingleComponent(&caller, found, false))
            << "dead at once, before the frame ends";
        // The variable still held the first component from the lookup above, so a failed lookup
        // has to reset it; otherwise the caller would keep a pointer to a destroyed object.
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(log.Size(), 0u);
        harness.Step();

        auto* second = scene.CreateGameObject("second")->AddComponent<SceneService>();
        EXPECT_EQ(fresh.Add<SceneService>(second, mode), index) << "the pruned slot is reused";
        EXPECT_EQ(log.Size(), 0u) << "no already-registered warning for a dead object";
        // Lookups can fill an engine handle as well as the raw pointer used above.
        engine::Ref<SceneService> handle;
        ASSERT_TRUE(fresh.GetSingleComponent(&caller, handle));
        EXPECT_EQ(handle.Get(), second);
    }
}

TEST_F(MediatorSceneTest, ADeadObjectIsReplacedEvenWithoutLookupInBetween) {
    auto* first = scene.CreateGameObject("first")->AddComponent<SceneService>();
    int index = mediator.Add<SceneService>(first, SetMode::None);
    scene.Destroy(first->gameObject());
    harness.Step();
    auto* second = scene.CreateGameObject("second")->AddComponent<SceneService>();
    // No lookup has pruned the entry, so Add itself must notice that the stored object is dead.
    // Otherwise this would be refused as a duplicate with -1.
    EXPECT_EQ(mediator.Add<SceneService>(second, SetMode::None), index);
    SceneService* found = nullptr;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, found));
    EXPECT_EQ(found, second);
}

TEST_F(MediatorSceneTest, DestroyedMembersArePrunedAndAnEmptyListIsStillFound) {
    auto* a = scene.CreateGameObject("a")->AddComponent<SceneMember>();
    auto* b = scene.CreateGameObject("b")->AddComponent<SceneMember>();
    mediator.Add<SceneMember>(a, SetMode::None);
    mediator.Add<SceneMember>(b, SetMode::None);

    scene.Destroy(a->gameObject());
    RegisteredList<SceneMember> members;
    ASSERT_TRUE(mediator.GetComponents(&caller, members));
    // The lookup removed the destroyed member and closed the gap, so b moves from index 1 to index
    // 0.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], b);

    // A member that dies between lookups reads as null until the next lookup prunes it.
    scene.Destroy(b->gameObject());
    // The size still counts the dead member, because reading a list does not prune it. Code that
    // keeps a list must therefore expect null elements.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], nullptr);
    harness.Step();

    log.Clear();
    RegisteredList<SceneMember> again;
    // Pruning the last member leaves the collection registered, so the lookup succeeds with an
    // empty list and has nothing to warn about, even with logging on.
    EXPECT_TRUE(mediator.GetComponents(&caller, again, true));
    EXPECT_TRUE(again.empty());
    EXPECT_FALSE(again.IsNull());
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(MediatorSceneTest, EngineObjectsAreNotKeptAliveByTheRegistry) {
    auto* service = scene.CreateGameObject("s")->AddComponent<SceneService>();
    mediator.Add<SceneService>(service, SetMode::None);
    // This handle lets the test ask about the component after its destruction, when the raw
    // pointer may no longer be used.
    engine::Ref<SceneService> watch(service);
    scene.DestroyImmediate(service->gameObject());
    EXPECT_EQ(watch.Peek(), nullptr) << "the registry holds no reference that keeps the memory";
    std::shared_ptr<SceneService> found;
    // Asking for shared ownership does not bring a destroyed component back; the lookup fails as
    // it does for a raw pointer.
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, found, false));
}

TEST_F(MediatorTest, LocksRefuseEveryLookupUntilLifted) {
    mediator.Add<Service>(std::make_shared<Service>(), SetMode::None);
    mediator.Add<Member>(std::make_shared<Member>(), SetMode::None);
    mediator.SetLock(TypeId::Of<Service>(), true);
    mediator.SetLock(TypeId::Of<Member>(), true);

    std::shared_ptr<Service> service;
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, service, false));
    EXPECT_EQ(log.Size(), 0u) << "a lock alone logs nothing";
    // With logging on, a locked type is reported with the ordinary not-found text, so the message
    // does not tell a lock from a missing registration.
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, service, true));
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Object of type registry_test::Service was not found in the Mediator."),
        1);
    RegisteredList<Member> members;
    EXPECT_FALSE(mediator.GetComponents(&caller, members, false));

    mediator.SetLock(TypeId::Of<Service>(), false);
    // The lock hid the service without removing it: no new registration is needed after lifting
    // it.
    EXPECT_TRUE(mediator.GetSingleComponent(&caller, service));

    log.Clear();
    // A default TypeId names no type. The call is answered with a log message.
    mediator.SetLock(TypeId(), true);
    EXPECT_EQ(log.Count(LogLevel::Log, "Type is null."), 1);
}

TEST_F(MediatorTest, PermissionsAdmitOnlyTheListedCallerTypes) {
    std::vector<TypeId> allowed = {TypeId::Of<Caller>()};
    ASSERT_GE(mediator.Add<Service>(std::make_shared<Service>(), SetMode::None, &allowed), 0);

    std::shared_ptr<Service> found;
    EXPECT_TRUE(mediator.GetSingleComponent(&caller, found));

    DerivedCaller derived;
    // Being derived from a listed type is not enough; the caller's own type has to be in the list.
    EXPECT_FALSE(mediator.GetSingleComponent(&derived, found, false));
    // The refusal is logged although the lookup was told not to report missing objects; that flag
    // governs just the not-found message.
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Have No Access registry_test::DerivedCaller -> registry_test::Service"),
        1);

    // The caller's most-derived type counts, whatever the static type of the pointer.
    log.Clear();
    const Caller* viewedAsBase = &derived;
    EXPECT_FALSE(mediator.GetSingleComponent(viewedAsBase, found, false));
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Have No Access registry_test::DerivedCaller -> registry_test::Service"),
        1);

    OtherCaller other;
    // With the flag on, a refused caller also gets the not-found message.
    EXPECT_FALSE(mediator.GetSingleComponent(&other, found, true));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "was not found in the Mediator."));

    // A null caller has no type: it is reported, and the permission check does not apply.
    log.Clear();
    EXPECT_TRUE(mediator.GetSingleComponent(static_cast<const Caller*>(nullptr), found));
    EXPECT_EQ(log.Count(LogLevel::Log, "AppealType is null."), 1);
}

TEST_F(MediatorTest, ARefusedDuplicateRegistrationKeepsThePermissionsItFound) {
    std::vector<TypeId> allowed = {TypeId::Of<Caller>()};
    std::vector<TypeId> intruder = {TypeId::Of<OtherCaller>()};
    ASSERT_GE(mediator.Add<Service>(std::make_shared<Service>(1), SetMode::None, &allowed), 0);
    // The refused call brings a list of its own. Were that list stored anyway, the first service
    // would remain but its rightful caller would be shut out.
    EXPECT_EQ(mediator.Add<Service>(std::make_shared<Service>(2), SetMode::None, &intruder), -1);

    std::shared_ptr<Service> found;
    ASSERT_TRUE(mediator.GetSingleComponent(&caller, found)) << "the first caller list still holds";
    EXPECT_EQ(found->id, 1);
    OtherCaller other;
    EXPECT_FALSE(mediator.GetSingleComponent(&other, found, false));

    // A forced replacement is accepted, so its list replaces the old one.
    ASSERT_GE(mediator.Add<Service>(std::make_shared<Service>(3), SetMode::Force, &intruder), 0);
    EXPECT_TRUE(mediator.GetSingleComponent(&other, found));
    EXPECT_EQ(found->id, 3);
    // The old list is replaced and not merged: after the forced registration the former caller is
    // refused.
    EXPECT_FALSE(mediator.GetSingleComponent(&caller, found, false));
}

TEST_F(MediatorTest, PermissionsApplyToCollectionsAndAreReplacedByLaterLists) {
    std::vector<TypeId> first = {TypeId::Of<OtherCaller>()};
    std::vector<TypeId> second = {TypeId::Of<Caller>()};
    mediator.Add<Member>(std::make_shared<Member>(), SetMode::None, &first);
    RegisteredList<Member> members;
    EXPECT_FALSE(mediator.GetComponents(&caller, members, false));
    // The list applies to the whole collection, so a later registration also changes who may see
    // the earlier members. The caller then gets both, including the one added under the first
    // list.
    mediator.Add<Member>(std::make_shared<Member>(), SetMode::None, &second);
    EXPECT_TRUE(mediator.GetComponents(&caller, members));
    EXPECT_EQ(members.size(), 2u);
}

}  // namespace

namespace {

TEST_F(MediatorSceneTest, IteratingAListWhileItGrowsOrIsPrunedIsSafe) {
    std::vector<SceneMember*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(scene.CreateGameObject("m")->AddComponent<SceneMember>());
        mediator.Add<SceneMember>(made.back(), SetMode::None);
    }
    RegisteredList<SceneMember> members;
    ASSERT_TRUE(mediator.GetComponents(&caller, members));
    // Counts the loop's passes, to show that members added during the first pass do not lengthen
    // the iteration.
    int visited = 0;
    for (SceneMember* member : members) {
        ++visited;
        if (visited == 1) {
            // A registration appends (and may move the list's storage) ...
            for (int i = 0; i < 64; ++i) mediator.Add<SceneMember>(made[0], SetMode::None);
            // ... and a lookup after a destruction removes members under the iteration.
            scene.Destroy(made[1]->gameObject());
            scene.Destroy(made[2]->gameObject());
            RegisteredList<SceneMember> again;
            // This lookup is what prunes the two destroyed members, while the outer loop is still
            // on its first pass.
            mediator.GetComponents(&caller, again);
        }
        // Pruning must not make the loop hand out a destroyed member or run past the end, either
        // of which would show as null.
        EXPECT_NE(member, nullptr);
    }
    EXPECT_EQ(visited, 4) << "the members present when the iteration began, at most";
    // 4 members and 64 added entries make 68; pruning the two destroyed ones leaves 66, of which
    // 65 are the same first member.
    EXPECT_EQ(members.size(), 66u);
    // An index past the end reads as null instead of reaching outside the storage.
    EXPECT_EQ(members[1000], nullptr);
}

}  // namespace
