/*
 * Plays whole customer visits in a simulated shop and checks what the shelf, the backpack, the
 * cashbox and the pool hold at each stage. A test sets up the scene, calls Start, stocks a shelf
 * and steps time until a condition holds or a limit runs out. A visit goes from spawning to
 * collecting the listed items, queueing, packing, paying coin by coin and returning to the pool.
 * The last two tests cover points that cannot be walked to, where a fallback position and exactly
 * one warning are expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/scene/Time.h"
#include "game/customers/MoveNpcState.h"
#include "game/customers/StorageTransactionModel.h"
#include "tests/game/customers/CustomerFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::customers_test;

namespace {

// Height is dropped because a body and the point it stands on may differ in y; only the distance
// on the ground matters.
float Flat(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    d.y = 0;
    return d.Magnitude();
}

}  // namespace

TEST(CustomerVisit, ACustomerTakesItsItemsQueuesIsPackedPaysCoinByCoinAndGoesBackToThePool) {
    ShopScene s;
    s.Produce(Potion());
    std::vector<double> landings;
    // Notes the game time of each coin as it is received, so that both the number of coins and the
    // gaps between them can be checked later.
    s.coinStack->ReceivedCallback().Subscribe(std::function<void()>([&] { landings.push_back(Time::GameTime()); }));
    s.Start();
    s.Stock(*s.potionShelf, kPotionKind, 3);
    s.KeeperAtCashbox();

    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->Npcs().empty(); }, 3));
    Npc* customer = s.LiveNpcs().front();
    // Kept for the checks after the visit: the customer is returned to the pool rather than
    // destroyed, so the pointer still refers to the same body.
    GameObject* body = &customer->GetGameObject();
    // It takes exactly the two potions of its list from the shelf.
    ASSERT_TRUE(s.StepUntil([&] { return customer->ResourceData()->Count() == 0; }, 20));
    s.harness.StepSeconds(0.3);  // the last one lands
    // Three were stocked and two taken, so one is left. The second visit below relies on it.
    EXPECT_EQ(s.potionShelf->StorageZone()->ObjectsCount(), 1);
    EXPECT_EQ(customer->Backpack()->GetResourceCount(Potion()), 2);

    // It walks to the head of the queue and is served there: its potions go into a box, the box
    // into its backpack, and 2 × 3 coins land on the stack one after another.
    ASSERT_TRUE(s.StepUntil([&] { return landings.size() == 6; }, 20));
    EXPECT_LT(Flat(body->GetTransform().Position(), s.cashbox->Points()[0]->Position()), 0.8f);
    EXPECT_EQ(customer->Backpack()->GetResourceCount(Potion()), 0);
    EXPECT_EQ(customer->Backpack()->ObjectsCount(), 1) << "the box";
    // Six landings give five gaps, each about 0.1 s; the tolerance absorbs the rounding of
    // landings to whole frames.
    for (size_t i = 1; i < landings.size(); ++i) EXPECT_NEAR(landings[i] - landings[i - 1], 0.1, 0.021) << i;
    EXPECT_EQ(s.levelDB->cashboxCoins, 6);
    EXPECT_EQ(s.coinStack->ContainedCoins()->size(), 6u);
    // Half a second is about five coin gaps, enough for a surplus coin to show itself.
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(s.levelDB->cashboxCoins, 6) << "no coin more";

    // It leaves through the portal, empty-handed, and is idle in the pool again.
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->Npcs().empty(); }, 20));
    EXPECT_LT(Flat(body->GetTransform().Position(), s.cashbox->CompleteNpcPoint()->Position()), 0.8f);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(s.IdleWizards(), 1);
    EXPECT_EQ(customer->Backpack()->ObjectsCount(), 0);
    EXPECT_TRUE(s.CashboxModel()->PointDatas()[0].IsFree());

    // The pooled customer comes back for another visit with a fresh list and is served again.
    s.Stock(*s.potionShelf, kPotionKind, 1);
    ASSERT_TRUE(s.StepUntil([&] { return s.levelDB->cashboxCoins == 12; }, 40));
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->Npcs().empty(); }, 20));
    EXPECT_EQ(s.IdleWizards(), static_cast<int>(s.wizards.size())) << "every wizard that came is idle again";
}

TEST(CustomerVisit, TwoCustomersAtOneShelfTakeTheirItemsOneAfterTheOther) {
    ShopScene::Options options;
    options.maxNpcCount = 2;
    options.spawnTime = 0.5f;
    ShopScene s(options);
    s.Produce(Potion());
    s.Start();
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->Npcs().size() == 2; }, 5));
    std::vector<Npc*> customers = s.LiveNpcs();
    TransactionModelsCreator* models = nullptr;
    MC::Instance()->GetSingleComponent(&s, models);
    // QueueLength is read through the concrete model, so the model found by resource type has to
    // be cast.
    auto shelf = std::dynamic_pointer_cast<StorageTransactionModel>(
        models->GetStorageTransactionModelByResourceType(Potion()));
    ASSERT_TRUE(s.StepUntil([&] { return shelf->QueueLength() == 2; }, 10)) << "both wait at the empty shelf";

    // Exactly two potions for each customer, so the shelf must end empty.
    s.Stock(*s.potionShelf, kPotionKind, 4);
    ASSERT_TRUE(s.StepUntil([&] { return customers[0]->ResourceData()->Count() == 0; }, 5));
    // An entry counts the items taken so far and is gone once complete. An empty list therefore
    // means finished, while 0 here means nothing taken yet.
    EXPECT_EQ(customers[1]->ResourceData()->Get(Potion()), 0) << "the second waited for the first";
    ASSERT_TRUE(s.StepUntil([&] { return customers[1]->ResourceData()->Count() == 0; }, 5));
    s.harness.StepSeconds(0.3);
    EXPECT_EQ(customers[0]->Backpack()->GetResourceCount(Potion()), 2);
    EXPECT_EQ(customers[1]->Backpack()->GetResourceCount(Potion()), 2);
    EXPECT_EQ(shelf->QueueLength(), 0u);
    EXPECT_EQ(s.potionShelf->StorageZone()->ObjectsCount(), 0);
}

TEST(CustomerVisit, AReplacedKindCountsAsTheKindItStandsFor) {
    ShopScene s;
    // The potion shelf also holds books; books count as potions for this wizard.
    s.potionShelf->StorageZone()->SetAcceptedResourceTypes(
        std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{Potion(), Book()}));
    s.Produce(Potion());
    s.Start();
    s.Stock(*s.potionShelf, kBookKind, 2);
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->Npcs().empty(); }, 3));
    Npc* customer = s.LiveNpcs().front();
    // The first type is the one found on the shelf, the second the one on the list that it counts
    // towards.
    customer->replacedTypes->Add(Book(), Potion());
    std::vector<int> counts;
    customer->ResourceData()->ItemChangedCallback.Subscribe(
        std::function<void(ResourceType)>([&](ResourceType kind) {
            // The entry disappears when the list is complete, so the amount is read only while the
            // kind is still there.
            if (customer->ResourceData()->ContainsKey(kind)) counts.push_back(customer->ResourceData()->Get(kind));
        }));
    ASSERT_TRUE(s.StepUntil([&] { return customer->ResourceData()->Count() == 0; }, 20));
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    s.harness.StepSeconds(0.3);
    // Only the list treats them as potions; in the backpack they keep their own kind.
    EXPECT_EQ(customer->Backpack()->GetResourceCount(Book()), 2);
    ASSERT_TRUE(s.StepUntil([&] { return !s.CashboxModel()->PointDatas()[0].IsFree(); }, 1))
        << "with its list complete it claims a queue point";
}

TEST(CustomerVisit, ACustomerThatCannotReachItsPointIsPutThereWithOneWarningAndServed) {
    ShopScene s;
    s.Produce(Potion());
    // The head of the queue stands on an island no path leads to.
    s.cashbox->Points()[0]->SetPosition({0, 0, 22});
    s.Start();
    s.Stock(*s.potionShelf, kPotionKind, 2);
    s.KeeperAtCashbox();
    LogCapture log;
    ASSERT_TRUE(s.StepUntil([&] { return s.levelDB->cashboxCoins == 6; }, 40)) << "served in the end";
    // Counts warnings of every text, so a repeated or unrelated one fails here; the next line
    // checks which one it was.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, MoveNpcState::WarpedToPoint));
}

TEST(CustomerVisit, AShelfWithoutWalkableGroundAroundItGivesTheNearestWalkablePointWithOneWarning) {
    ShopScene s;
    StorageBuildingLogic* far = s.MakeShelf(Book(), {0, 0, 40}, 1002);
    far->Init(1002);
    s.Start();
    // Built directly for the book shelf, so the chosen spot can be checked without running a
    // visit.
    StorageTransactionModel model(Book());
    ASSERT_EQ(model.Shelf(), far);
    LogCapture log;
    Npc* customer = s.pooler->GetObject(kWizardKind)->GetComponent<Npc>();
    TransactionPoint spot = model.GetTransactionPoint(*customer);
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string(StorageTransactionModel::NoWalkableSpot) + "Book"), 1);
    NavMeshHit hit;
    // The search radius is only 0.05, so a hit means the spot itself is walkable and not merely
    // close to walkable ground.
    ASSERT_TRUE(NavigationSystem::Of(s.GetScene()).SamplePosition(spot.position, 0.05f, hit)) << "walkable";
    EXPECT_NEAR(spot.position.z, 24, 0.7) << "the island's edge is the walkable ground nearest to the shelf";
    // It faces the shelf.
    Vector3 facing = spot.rotation * Vector3::Forward();
    // The shelf at z = 40 lies in the +z direction from a spot near z = 24. A z above 0.99 allows
    // a deviation of about 8 degrees.
    EXPECT_GT(facing.z, 0.99f);
}
