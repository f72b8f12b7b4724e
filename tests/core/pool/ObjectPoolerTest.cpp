/*
 * Runs an object pooler inside small scenes, from building its pools to handing objects out and
 * taking them back. Some tests write a configuration asset and let Instance() create the pooler,
 * which loads it; most place a pooler whose list is set in code, and then Instance(), or the
 * scene's start, builds the pools. Afterwards objects leave through GetObject and return through
 * TrySendToPool, and Count() tells how many lie idle. LogCapture objects are opened ahead of the
 * step under test, since many checks compare the complete list of messages at one level. Stored
 * state must not leak between tests: one of them needs that no scene is active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Ref.h"
#include "tests/core/pool/PoolFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::pool_test;

namespace {

constexpr PooledObjectType kCoin = PooledObjectType::MagicCoin;
constexpr PooledObjectType kBag = PooledObjectType::ResourcesBag;

// Complete texts of refused returns. Tests compare them with the whole list of captured warnings,
// so a reworded message or an additional warning fails them.
const std::string kNullReturn = "GameObject is null. The return to the pool failed.";
const std::string kNoInterfaceReturn =
    "GameObject has no interface IPooledObject. The return to the pool failed.";
const std::string kAlreadyIdle = "The pool already contains the target.";

// A placed pooler with coins (two made up front) and bags (none made up front), built through
// Instance().
struct CoinsAndBags : PoolScene {
    ObjectPooler* pooler = nullptr;

    // Place() only stores the configuration; it is Instance() that builds the pools, so the
    // accessors below work as soon as construction ends. With the defaults, Coins().Count() starts
    // at 2 and Bags().Count() at 0.
    explicit CoinsAndBags(int coins = 2, int bags = 0) {
        Place({Info(kCoin, Template("Coin"), coins), Info(kBag, Template("Bag"), bags)});
        pooler = ObjectPooler::Instance();
    }
    // The result of FindPool is dereferenced unchecked, which holds because the constructor
    // configures both kinds.
    const Pool& Coins() const { return *pooler->FindPool(kCoin); }
    const Pool& Bags() const { return *pooler->FindPool(kBag); }
};

}  // namespace

// ---- Building the pools ------------------------------------------------------------------------

TEST(ObjectPooler, CreatedPoolerLoadsItsConfigurationByResourcePathAndBuildsPoolsInListOrder) {
    // Declared before the scene, so that the asset root is in place when the pooler loads, and is
    // put back only after the scene has gone.
    ScratchAssets assets;
    assets.WriteTemplate("Templates/Coin", 71, "Coin");
    assets.WriteTemplate("Templates/Bag", 72, "Bag");
    // The ids 72 and 71 tie the entries to the two template files above. Bags are listed before
    // coins, and the child containers are expected in that same order.
    assets.Write("ObjectPooler/PooledObjectsInfoAsset.asset.json", R"({"type": "PooledObjectsInfo", "id": 70,
        "fields": {"list": [{"type": "ResourcesBag", "objectTemplate": 72, "startNumber": 2},
                            {"type": "MagicCoin", "objectTemplate": 71, "startNumber": 3}]}})");
    PoolScene s;
    LogCapture log;

    ObjectPooler* pooler = ObjectPooler::Instance();
    ASSERT_NE(pooler, nullptr);
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(ObjectPooler::Instance(), pooler);
    EXPECT_TRUE(pooler->IsInitialized());
    EXPECT_EQ(pooler->GetGameObject().Name(), "ObjectPooler");
    ASSERT_NE(pooler->pooledObjectsInfo.Get(), nullptr);
    // Id 70 shows that the configuration came from the file written above.
    EXPECT_EQ(pooler->pooledObjectsInfo->InstanceId(), 70);
    EXPECT_EQ(ChildNames(pooler->GetGameObject()),
              (std::vector<std::string>{"ResourcesBagPool", "MagicCoinPool"}));

    struct Expected {
        PooledObjectType kind;
        const char* copyName;
        size_t count;
    };
    for (const Expected& e : {Expected{kBag, "Bag", 2}, Expected{kCoin, "Coin", 3}}) {
        SCOPED_TRACE(e.copyName);
        const Pool* pool = pooler->FindPool(e.kind);
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(pool->Count(), e.count);
        GameObject& container = pool->Container()->GetGameObject();
        EXPECT_EQ(container.ParentObject(), &pooler->GetGameObject());
        EXPECT_EQ(ChildNames(container), std::vector<std::string>(e.count, e.copyName));
        for (size_t i = 0; i < e.count; ++i) {
            GameObject* copy = pool->ObjectAt(i).Get();
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(copy->ActiveSelf());
            // The template files hold nothing but a named object, so this component and its kind
            // must have been put on the copies while the pool was built.
            ASSERT_NE(copy->GetComponent<IPooledObject>(), nullptr) << "added to copies that lack one";
            EXPECT_EQ(copy->GetComponent<IPooledObject>()->Type(), e.kind);
        }
    }
}

TEST(ObjectPooler, AConfigurationThatIsMissingOrOfAnotherTypeCountsAsNone) {
    const std::string notFound =
        "No PooledObjectsInfo was found at the resource path \"ObjectPooler/PooledObjectsInfoAsset\"; the "
        "pooler "
        "has no pools.";
    for (bool otherType : {false, true}) {
        SCOPED_TRACE(otherType ? "another type" : "missing");
        ScratchAssets assets;
        // The same resource path now leads to an object template instead of a PooledObjectsInfo.
        // The expected outcome does not differ from a missing file: one warning, no pools.
        if (otherType) assets.WriteTemplate("ObjectPooler/PooledObjectsInfoAsset", 80, "NotAConfiguration");
        PoolScene s;
        LogCapture log;

        ObjectPooler* pooler = ObjectPooler::Instance();
        ASSERT_NE(pooler, nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{notFound});
        // Having no configuration still counts as initialised; the pooler is usable and simply has
        // no kinds to serve.
        EXPECT_TRUE(pooler->IsInitialized());
        EXPECT_EQ(pooler->pooledObjectsInfo.Get(), nullptr);
        EXPECT_EQ(pooler->GetTransform().ChildCount(), 0);

        EXPECT_EQ(pooler->GetObject(kCoin), nullptr);
        // The warning from loading is still in the capture, but Texts() filters by level, so just
        // the failed request shows up here.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"There is no pool of MagicCoin: the kind is not configured."});
    }
}

TEST(ObjectPooler, AnUnknownKindNameInTheConfigurationIsAnErrorNamingTheField) {
    ScratchAssets assets;
    assets.Write("ObjectPooler/PooledObjectsInfoAsset.asset.json", R"({"type": "PooledObjectsInfo", "id": 70,
        "fields": {"list": [{"type": "MagicCoin", "startNumber": 1}, {"type": "MagicSpoon", "startNumber": 1}]}})");
    PoolScene s;
    LogCapture log;
    ASSERT_NE(ObjectPooler::Instance(), nullptr);
    // Indices count from 0, so list[1] is the second entry. Contains is used instead of a
    // comparison with the full list because the entries also lack a template, which is an error in
    // its own right.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"list[1].type\": unknown value \"MagicSpoon\""));
}

TEST(ObjectPooler, APlacedPoolerBuildsItsPoolsOnceWhenFoundOrWhenTheSceneStarts) {
    for (bool foundFirst : {true, false}) {
        SCOPED_TRACE(foundFirst ? "found by Instance before the scene starts" : "built at scene start");
        PoolScene s;
        ObjectPooler* placed = s.Place({PoolScene::Info(kCoin, s.Template("Coin"), 2)});
        // Placing the component and setting its list builds nothing yet.
        EXPECT_FALSE(placed->IsInitialized());
        if (foundFirst) {
            EXPECT_EQ(ObjectPooler::Instance(), placed);
        }
        // In the pass without Instance() the pools must still be unbuilt here, so that the step
        // below is what builds them.
        EXPECT_EQ(placed->IsInitialized(), foundFirst);

        s.harness.Step();  // Start
        EXPECT_TRUE(placed->IsInitialized());
        EXPECT_EQ(ObjectPooler::Instance(), placed);
        EXPECT_EQ(ChildNames(placed->GetGameObject()), std::vector<std::string>{"MagicCoinPool"});
        // If Start built the pools again after Instance() had done so, there would be a second
        // container or more than 2 coins.
        EXPECT_EQ(placed->FindPool(kCoin)->Count(), 2u);
        // The placed object is called "Pooler", while one created by Instance() is called
        // "ObjectPooler", so finding no object of that name means none was created.
        EXPECT_EQ(s.GetScene().Find("ObjectPooler"), nullptr) << "no second pooler is made";
    }
}

TEST(ObjectPooler, APlacedPoolerThatStartsBecomesTheInstanceEvenWhenAnotherWasStored) {
    PoolScene s;
    ObjectPooler* first = s.Place({}, "First");
    EXPECT_EQ(ObjectPooler::Instance(), first);
    ObjectPooler* second = s.Place({}, "Second");
    // The second pooler starts during this step and takes the place of the one that Instance() had
    // stored.
    s.harness.Step();
    EXPECT_EQ(ObjectPooler::Instance(), second);
}

TEST(ObjectPooler, AKindListedTwiceEndsWithTheLaterPool) {
    PoolScene s;
    ObjectPooler* pooler = s.Place(
        {PoolScene::Info(kCoin, s.Template("Coin"), 1), PoolScene::Info(kCoin, s.Template("Coin"), 3)});
    ASSERT_EQ(ObjectPooler::Instance(), pooler);
    // Both entries get a container under the pooler, but the kind leads to the later one: 3 coins,
    // not 1 and not 4.
    EXPECT_EQ(ChildNames(pooler->GetGameObject()),
              (std::vector<std::string>{"MagicCoinPool", "MagicCoinPool"}));
    const Pool* pool = pooler->FindPool(kCoin);
    EXPECT_EQ(pool->Count(), 3u);
    // Child 1 is the second container, so the pool found is the later one itself and not the first
    // one refilled.
    EXPECT_EQ(pool->Container().Get(), pooler->GetTransform().GetChild(1));
}

TEST(ObjectPooler, AKindWithoutATemplateIsAConfigurationError) {
    PoolScene s;
    LogCapture log;
    ObjectPooler* pooler = s.Place({PoolScene::Info(kCoin, nullptr, 3)});
    ASSERT_EQ(ObjectPooler::Instance(), pooler);
    const std::string error = "The pooled objects configuration has no object template for MagicCoin.";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{error}) << "reported once, not per copy";
    // Three copies were asked for, yet none is made, and building goes on without them.
    EXPECT_EQ(pooler->FindPool(kCoin)->Count(), 0u);
    log.Clear();
    // The pool exists but is empty, so the request tries to make a copy and meets the missing
    // template again. The log was cleared first, so this error is counted apart from the one given
    // while building.
    EXPECT_EQ(pooler->GetObject(kCoin), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{error});
}

TEST(ObjectPooler, ATemplateThatCarriesIPooledObjectKeepsItsOneComponentWithTheKindSet) {
    PoolScene s;
    // The template is deliberately marked with a different kind. The pool must overwrite it,
    // because TrySendToPool picks the queue by the kind on the object.
    PooledObjectType wrong = PooledObjectType::MagicBook;
    s.Place({PoolScene::Info(kCoin, s.Template("Coin", &wrong), 1)});
    GameObject* coin = ObjectPooler::Instance()->GetObject(kCoin);
    ASSERT_NE(coin, nullptr);
    // One component means the existing one was changed; a second one beside it would leave two
    // kinds on the same object.
    EXPECT_EQ(coin->GetComponents<IPooledObject>().size(), 1u);
    EXPECT_EQ(coin->GetComponent<IPooledObject>()->Type(), kCoin);
}

TEST(ObjectPooler, WithoutAnActiveSceneThereIsNoPooler) {
    // A scene left over from an earlier test would let Instance() find or create a pooler, so the
    // test stops here if one is still active.
    ASSERT_EQ(Scene::Active(), nullptr) << "every test's scene is gone by now";
    LogCapture log;
    EXPECT_EQ(ObjectPooler::Instance(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "ObjectPooler.Instance needs an active scene to find or create the pooler in."});
}

// ---- Handing out and taking back ---------------------------------------------------------------

TEST(ObjectPooler, ObjectsAreHandedOutActiveInTheOrderTheyWentIn) {
    CoinsAndBags s(3);
    std::vector<GameObject*> idle;
    // The idle objects are noted before the first request, since handing one out removes it from
    // the queue. Index 0 is the head.
    for (size_t i = 0; i < 3; ++i) idle.push_back(s.Coins().ObjectAt(i).Get());

    for (GameObject* expected : idle) {
        GameObject* coin = s.pooler->GetObject(kCoin);
        EXPECT_EQ(coin, expected);
        EXPECT_TRUE(coin->ActiveInHierarchy());
    }
    EXPECT_EQ(s.Coins().Count(), 0u);
    // Returned in another order, they come out in that order.
    for (GameObject* coin : {idle[2], idle[0], idle[1]}) EXPECT_TRUE(s.pooler->TrySendToPool(coin));
    // The queue is first in, first out: returned as 2, 0, 1, the coins come out as 2, 0, 1,
    // whatever order they were created in.
    for (GameObject* expected : {idle[2], idle[0], idle[1]}) EXPECT_EQ(s.pooler->GetObject(kCoin), expected);
}

TEST(ObjectPooler, AnObjectIsNeitherMovedNorReparentedByTheTripThroughThePool) {
    CoinsAndBags s(1);
    GameObject* shelf = s.GetScene().CreateGameObject("Shelf");
    GameObject* coin = s.pooler->GetObject(kCoin);
    coin->GetTransform().SetParent(shelf->transform());
    // A parent and position unlike those the pool gave the coin, so that a reset on either leg of
    // the trip would show.
    coin->GetTransform().SetPosition({4, 1, -2});

    ASSERT_TRUE(s.pooler->TrySendToPool(coin));
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(coin->ParentObject(), shelf);
    ASSERT_EQ(s.pooler->GetObject(kCoin), coin);
    EXPECT_EQ(coin->ParentObject(), shelf);
    EXPECT_EQ(coin->GetTransform().Position(), (Vector3{4, 1, -2}));
}

TEST(ObjectPooler, AnEmptyPoolMakesACopyWhichIsReusedOnceReturned) {
    // The bag pool starts with 0 objects, so the first request has to make a copy.
    CoinsAndBags s(2, 0);
    const Transform& container = *s.Bags().Container().Get();
    GameObject* bag = s.pooler->GetObject(kBag);
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bag->ActiveSelf());
    EXPECT_EQ(bag->ParentObject(), &container.GetGameObject());
    EXPECT_EQ(bag->GetComponent<IPooledObject>()->Type(), kBag);
    // Counts the copies made so far, whether idle or in use, as they stay under the container.
    // Pool::Count() would tell just the idle ones.
    EXPECT_EQ(container.ChildCount(), 1);

    ASSERT_TRUE(s.pooler->TrySendToPool(bag));
    EXPECT_EQ(s.pooler->GetObject(kBag), bag);
    EXPECT_EQ(container.ChildCount(), 1) << "no second copy";
    // Two at once: the pool grows by one and keeps both once returned.
    GameObject* second = s.pooler->GetObject(kBag);
    // The first bag is in use again at this point, so the pool is empty and has to make another.
    EXPECT_NE(second, bag);
    EXPECT_TRUE(s.pooler->TrySendToPool(bag));
    EXPECT_TRUE(s.pooler->TrySendToPool(second));
    EXPECT_EQ(s.Bags().Count(), 2u);
}

TEST(ObjectPooler, ReturningAnIdleObjectAgainIsRefusedAndLeavesItQueuedOnce) {
    CoinsAndBags s(1);
    GameObject* coin = s.pooler->GetObject(kCoin);
    ASSERT_TRUE(s.pooler->TrySendToPool(coin));
    LogCapture log;
    // Were the coin queued twice, two later requests would both receive it while each took it for
    // its own.
    EXPECT_FALSE(s.pooler->TrySendToPool(coin));
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{kAlreadyIdle});
    EXPECT_EQ(s.Coins().Count(), 1u);
    // The same object, taken out again, can be returned again.
    ASSERT_EQ(s.pooler->GetObject(kCoin), coin);
    // The refusal depends on the object being idle now, not on its having been returned before.
    EXPECT_TRUE(s.pooler->TrySendToPool(coin));
}

TEST(ObjectPooler, ReturningAMissingObjectOrOneWithoutIPooledObjectFails) {
    CoinsAndBags s(1);
    GameObject* destroyed = s.pooler->GetObject(kCoin);
    // The reference is taken before the destruction, so that the table below can hold a handle
    // whose object is gone. No step follows: the handle has to count as empty already.
    Ref<GameObject> destroyedRef(destroyed);
    s.GetScene().Destroy(destroyed);
    GameObject* plain = s.GetScene().CreateGameObject("Plain");
    struct Case {
        const char* name;
        Ref<GameObject> object;
        std::string warning;
    } cases[] = {
        {"empty", Ref<GameObject>(), kNullReturn},
        {"destroyed", destroyedRef, kNullReturn},
        {"no IPooledObject", Ref<GameObject>(plain), kNoInterfaceReturn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(s.pooler->TrySendToPool(c.object));
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
    }
    EXPECT_EQ(s.Coins().Count(), 0u);
    // A refused return leaves the object as it was; it is not switched off on the way to the
    // failure.
    EXPECT_TRUE(plain->ActiveSelf());
}

TEST(ObjectPooler, AnIdleObjectDestroyedBySomeoneElseIsReplacedWhenItReachesTheHead) {
    CoinsAndBags s(2);
    // Held as a Ref because a plain pointer could not be asked later whether the object has died.
    Ref<GameObject> head = s.Coins().ObjectAt(0);
    GameObject* second = s.Coins().ObjectAt(1).Get();
    s.GetScene().Destroy(head.Get());
    s.harness.Step();  // gone for good
    ASSERT_TRUE(head.IsDead());

    // The dead entry is not skipped: the caller gets a new copy in its place, and the second coin
    // keeps its turn.
    GameObject* replacement = s.pooler->GetObject(kCoin);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, second);
    EXPECT_TRUE(replacement->ActiveSelf());
    EXPECT_EQ(replacement->ParentObject(), &s.Coins().Container()->GetGameObject());
    EXPECT_EQ(s.pooler->GetObject(kCoin), second) << "the next in the queue comes next";
    EXPECT_EQ(s.Coins().Count(), 0u);
}

TEST(ObjectPooler, AReturnedObjectJoinsTheQueueOfItsOwnKindWhereverItWasMade) {
    CoinsAndBags s(1, 0);
    // Made by hand under the coins' container, but marked as a bag.
    GameObject* handMade = s.GetScene().CreateGameObject("HandMade", s.Coins().Container().Get());
    handMade->AddComponent<IPooledObject>()->SetType(kBag);
    ASSERT_TRUE(s.pooler->TrySendToPool(handMade));
    EXPECT_EQ(s.Bags().Count(), 1u);
    EXPECT_EQ(s.Coins().Count(), 1u);
    // The kind on the component decides the queue. The parent plays no part, and stays the coins'
    // container even after the object is handed out as a bag.
    EXPECT_EQ(s.pooler->GetObject(kBag), handMade);
    EXPECT_EQ(handMade->ParentObject(), &s.Coins().Container()->GetGameObject());
}

TEST(ObjectPooler, KindsThatAreNotConfiguredAreRefused) {
    CoinsAndBags s;
    GameObject* stranger = s.GetScene().CreateGameObject("Stranger");
    stranger->AddComponent<IPooledObject>()->SetType(PooledObjectType::NpcWizardRed);
    LogCapture log;
    // An unknown kind is an error when requested, but a warning when returned, so the two messages
    // are checked at different levels.
    EXPECT_EQ(s.pooler->GetObject(PooledObjectType::MagicPotion), nullptr);
    EXPECT_FALSE(s.pooler->TrySendToPool(stranger));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"There is no pool of MagicPotion: the kind is not configured."});
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"There is no pool of NpcWizardRed. The return to the pool failed."});
    // The stranger stays active, because no pool took it in.
    EXPECT_TRUE(stranger->ActiveSelf());
}
