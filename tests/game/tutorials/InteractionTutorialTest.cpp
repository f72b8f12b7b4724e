/*
 * Checks the tutorial step that leads the player from a fireplace to a shelf, a customer and the
 * cashbox. A shared scene class builds the objects, Start brings them to the state of a loaded
 * level, and small helpers play the moves of player and customer. Taking or adding an item in a
 * storage is what drives the step, which answers by moving the arrow and the camera. Its end is
 * read from tutorialDB, after the wallet in playerDB is raised above 30 coins.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/VirtualCamera.h"
#include "game/bootstrap/CameraController.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/TutorialDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcManager.h"
#include "game/production/FireplaceComponents.h"
#include "game/production/ProductionComponents.h"
#include "game/tutorials/InteractionTutorial.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialComponents.h"
#include "game/tutorials/TutorialController.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/UpgradeController.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

using engine::Vector3;
const ResourceType kPotion("Potion");
using fixed_test::kPotionKind;

// Frames of 0.05 s. A built potion fireplace (its saved level 0: 2 s per item, 3 items) at
// (-6, 0, 0), a shelf of four slots at the origin, the cashbox at (6, 0, 0), the customer manager,
// and the interaction step (first cycle at 0.5 s and 5 items, done above 30 coins, 1.5 s on the
// first customer) followed by a stand-in step.
class InteractionScene {
public:
    // s is the first member, so the scene exists before the other members are initialised and
    // before this body runs.
    InteractionScene() : s(0.05f) {
        RegisterProductionComponents();
        RegisterFireplaceComponents();
        RegisterTutorialComponents();
        engine::Scene& scene = s.GetScene();
        MC::Instance()->Add<LevelDB>(levelDB, SetMode::Force);
        MC::Instance()->Add<UpgradeDB>(upgradeDB, SetMode::Force);
        MC::Instance()->Add<TutorialDB>(tutorialDB, SetMode::Force);
        // The wallet's database is fetched, not created, so the tests write to the same coins that
        // the step watches.
        MC::Instance()->GetSingleComponent(&s, playerDB);
        scene.CreateGameObject("Hub")->AddComponent<GameEventSystem>();
        camera = scene.CreateGameObject("Cameras")->AddComponent<CameraController>();
        camera->playerCamera = scene.CreateGameObject("PlayerCam")->AddComponent<engine::VirtualCamera>();
        camera->targetCamera = scene.CreateGameObject("TargetCam")->AddComponent<engine::VirtualCamera>();
        auto* navigateArrow = scene.CreateGameObject("Arrow")->AddComponent<NavigateArrow>();
        marker = scene.CreateGameObject("Marker");
        navigateArrow->arrow.Reset(marker->transform());

        upgrades = scene.CreateGameObject("Upgrades")->AddComponent<UpgradeController>();
        upgrade = std::make_shared<FireplaceUpgradeData>();
        upgrade->fireplaceType = kPotion;
        upgrade->lvlDatas.Set(0, {2.0f, 3, 0});
        upgrades->upgrades.emplace_back(upgrade);
        // Level 0 is recorded under the upgrade's own id, so that SetupUpgrade in Start gives the
        // fireplace its 2 s and 3 items.
        upgradeDB->upgradeLvls.Set(upgrade->Id(), 0);

        engine::GameObject* station = scene.CreateGameObject("Fireplace");
        station->GetTransform().SetPosition({-6, 0, 0});
        storage = scene.CreateGameObject("Output", station->transform())->AddComponent<BaseStorageZone>();
        storage->defaultPatternPreferences.center.Reset(storage->GetGameObject().transform());
        storage->defaultPatternPreferences.cellSize = {1, 1, 1};
        storage->defaultPatternPreferences.xRowSize = 3;
        storage->defaultPatternPreferences.zRowSize = 3;
        generator = station->AddComponent<CommonResourceGenerator>();
        generator->generatingType = kPotion;
        fireplace = station->AddComponent<Fireplace>();
        fireplace->generator.Reset(generator);
        fireplace->storageZone.Reset(storage);

        shelf = s.Shelf(4, 0);
        shelf->Init(std::make_shared<ResourceList>(), 4);
        cashbox = scene.CreateGameObject("Cashbox")->AddComponent<CashboxCoinStorage>();
        cashbox->GetTransform().SetPosition({6, 0, 0});
        npcManager = scene.CreateGameObject("Customers")->AddComponent<NpcManager>();

        controller = scene.CreateGameObject("Tutorials")->AddComponent<TutorialController>();
        step = scene.CreateGameObject("Interaction", controller->transform())->AddComponent<InteractionTutorial>();
        step->fireplace.Reset(fireplace);
        step->storageZone.Reset(shelf);
        step->cashbox.Reset(cashbox);
        // With the fireplace at (-6, 0, 0) this puts the marker at (-6, 2, 0).
        step->fireplaceHintOffset = {0, 2, 0};
        step->coinsToFinish = 30;
        step->npcFocusDuration = 1.5f;
        // Same layout as the saved level above, seconds per item and then capacity, but faster and
        // larger: 0.5 s against 2 s, 5 items against 3. A test that needs other values must set
        // them before Start.
        step->tutorialLvlData = {0.5f, 5, 0};
        controller->tutorials.emplace_back(step);
        next = scene.CreateGameObject("Next", controller->transform())->AddComponent<StandInStep>();
        controller->tutorials.emplace_back(next);
    }

    // The level start: the fireplace was built before (its station's logic initialises it and
    // has its saved level applied), then the tutorial step.
    void Start(int storedPotions = 0) {
        // The order matters. The saved level goes onto an initialised fireplace, and the tutorial
        // step comes last, so that its own level replaces the saved one and so that it finds the
        // stored potions already landed when it decides whether to do so.
        ASSERT_TRUE(fireplace->Init(4242));
        upgrades->Init();
        if (storedPotions > 0) {
            for (int i = 0; i < storedPotions; ++i) ASSERT_TRUE(storage->TryReceive(s.PooledItem(kPotionKind)));
            s.Land();
        }
        upgrades->SetupUpgrade(FireplaceUpgradeData::MatcherFor(kPotion));
        controller->Init();
        controller->SetupTutorial(controller->currentTutorialIndex());
    }
    // The player takes one item from the fireplace and drops it onto the shelf.
    void CarryOneToTheShelf() {
        // Popping the item moves the hint on to the shelf and its landing there hides the arrow,
        // so this one call passes through two stages of the chain.
        engine::Ref<IBaseResource> item;
        ASSERT_TRUE(storage->TryPop(item));
        ASSERT_TRUE(shelf->TryReceive(item));
        s.Land();
    }
    void CustomerTakesOne() {
        // Takes from the shelf without naming an Npc, so the step has to find the customer among
        // those registered. A test that wants the camera to show one must call Customer first.
        engine::Ref<IBaseResource> item;
        ASSERT_TRUE(shelf->TryPop(item));
    }
    Npc* Customer() {
        engine::GameObject* object = s.GetScene().CreateGameObject("Customer");
        object->GetTransform().SetPosition({2, 0, 3});
        Npc* npc = object->AddComponent<Npc>();
        npc->Setup();  // registers it, as the manager does when it spawns one
        return npc;
    }
    bool ArrowOn(const engine::Component* target, Vector3 offset = {}) const {
        // A hidden marker may still stand at the target, so visibility is checked as well as
        // distance. The tolerance absorbs float rounding.
        return marker->ActiveSelf() &&
               (marker->GetTransform().Position() - target->GetTransform().Position() - offset).Magnitude() < 1e-4f;
    }
    int Index() const { return tutorialDB->tutorialIndex; }

    fixed_test::FixedScene s;
    // These initialisers run before the constructor body, which can therefore register the
    // databases with MC.
    std::shared_ptr<LevelDB> levelDB = std::make_shared<LevelDB>();
    std::shared_ptr<UpgradeDB> upgradeDB = std::make_shared<UpgradeDB>();
    std::shared_ptr<TutorialDB> tutorialDB = std::make_shared<TutorialDB>();
    std::shared_ptr<PlayerDB> playerDB;
    // The plain pointers from here on refer to objects that belong to the scene in s and are
    // usable only as long as it lives.
    CameraController* camera = nullptr;
    engine::GameObject* marker = nullptr;
    UpgradeController* upgrades = nullptr;
    std::shared_ptr<FireplaceUpgradeData> upgrade;
    BaseStorageZone* storage = nullptr;
    CommonResourceGenerator* generator = nullptr;
    Fireplace* fireplace = nullptr;
    PrecalculatedImmutableStorage* shelf = nullptr;
    CashboxCoinStorage* cashbox = nullptr;
    NpcManager* npcManager = nullptr;
    TutorialController* controller = nullptr;
    InteractionTutorial* step = nullptr;
    StandInStep* next = nullptr;
};

// GoogleTest builds a new fixture for each test, so no stock, coins or step index carries over in
// these members.
class InteractionTutorialTest : public ::testing::Test, public InteractionScene {};

TEST_F(InteractionTutorialTest, TheHintFollowsTheChainFromFireplaceToShelfToCustomerToCashbox) {
    Start();
    EXPECT_TRUE(ArrowOn(fireplace, {0, 2, 0}));
    EXPECT_TRUE(camera->isFocusing);
    EXPECT_EQ(camera->TargetCamera()->Follow(), fireplace->transform());
    EXPECT_TRUE(npcManager->IsSpawning()) << "customers start coming";

    // The first item is made at 0.5 s and lands at 0.7 s, so 0.8 s is enough. At the saved pace of
    // 2 s the storage would still be empty.
    s.harness.StepSeconds(0.8);
    ASSERT_GE(storage->ObjectsCount(), 1) << "the first item comes at the tutorial's pace";
    engine::Ref<IBaseResource> carried;
    ASSERT_TRUE(storage->TryPop(carried));
    EXPECT_TRUE(ArrowOn(shelf)) << "picked up: now to the shelf";
    EXPECT_EQ(camera->TargetCamera()->Follow(), shelf->transform());
    ASSERT_TRUE(shelf->TryReceive(carried));
    s.Land();
    EXPECT_FALSE(marker->ActiveSelf()) << "dropped: the shelf's hint has done its work";

    Npc* customer = Customer();
    // The customer is registered before the item leaves the shelf, because that is the moment at
    // which the step looks for someone to show.
    CustomerTakesOne();
    EXPECT_EQ(camera->TargetCamera()->Follow(), customer->transform()) << "the camera shows the customer";
    EXPECT_FALSE(marker->ActiveSelf());
    // 1.4 s falls short of the 1.5 s focus. The next 0.15 s brings the total to 1.55 s, and the
    // arrow appears.
    s.harness.StepSeconds(1.4);
    EXPECT_FALSE(marker->ActiveSelf());
    s.harness.StepSeconds(0.15);
    EXPECT_TRUE(ArrowOn(cashbox)) << "then the cashbox, npcFocusDuration later";

    playerDB->coins.SetValue(30);
    EXPECT_EQ(Index(), 0) << "the wallet must exceed coinsToFinish";
    playerDB->coins.SetValue(31);
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(controller->CurrentTutorial(), next);
    EXPECT_FALSE(marker->ActiveSelf());
    // A further rise of the wallet after the step has ended must not move the index a second time.
    playerDB->coins.SetValue(45);
    EXPECT_EQ(Index(), 1);
}

TEST_F(InteractionTutorialTest, OnlyTheFirstCycleRunsAtTheTutorialLevel) {
    Start();
    // The tutorial level is read after one frame, at 0.05 s, well before the first item is made at
    // 0.5 s and the saved level returns.
    s.harness.Step();
    EXPECT_EQ(generator->generationDuration, 0.5f);
    EXPECT_EQ(storage->Capacity(), 5);
    // Items land 0.2 s after they are made: the first at 0.7 s, the next 2 s later.
    s.harness.StepSeconds(0.75);
    EXPECT_EQ(storage->ObjectsCount(), 1);
    EXPECT_EQ(generator->generationDuration, 2.0f) << "the saved level is back after the first item";
    EXPECT_EQ(storage->Capacity(), 3);
    // The clock stands at 0.05 + 0.75 = 0.8 s. Another 1.6 s gives 2.4 s, before the second item
    // lands at 2.7 s; the 0.4 s after that gives 2.8 s, just past it.
    s.harness.StepSeconds(1.6);
    EXPECT_EQ(storage->ObjectsCount(), 1);
    s.harness.StepSeconds(0.4);
    EXPECT_EQ(storage->ObjectsCount(), 2);
}

TEST_F(InteractionTutorialTest, AFireplaceStockedToTheTutorialCapacityKeepsItsOwnPace) {
    // Two stored potions fill a tutorial capacity of 2. There would be no room for the item whose
    // arrival brings back the saved level, so the step has to leave the fireplace at 2 s and 3
    // items, where a third potion still fits.
    step->tutorialLvlData = {0.5f, 2, 0};
    Start(2);
    s.harness.StepSeconds(1);
    EXPECT_EQ(generator->generationDuration, 2.0f);
    EXPECT_EQ(storage->ObjectsCount(), 2);
    s.harness.StepSeconds(1.2);
    EXPECT_EQ(storage->ObjectsCount(), 3);
}

TEST_F(InteractionTutorialTest, ACustomerServedFromAnEarlierStockLeavesTheCashboxHintInPlace) {
    Start();
    // The shelf still holds an item from the last session.
    ASSERT_TRUE(shelf->TryReceive(s.PooledItem(kPotionKind)));
    // This item lands while the arrow is still at the fireplace and does not use up the shelf's
    // hint: the later pick-up still brings the arrow to the shelf.
    s.Land();
    s.harness.StepSeconds(0.8);
    engine::Ref<IBaseResource> carried;
    ASSERT_TRUE(storage->TryPop(carried));
    ASSERT_TRUE(ArrowOn(shelf));

    Customer();
    CustomerTakesOne();  // before the player's drop
    // 1.6 s outlasts the 1.5 s focus, so the cashbox hint is up while the player still holds the
    // potion. The late drop must not hide it.
    s.harness.StepSeconds(1.6);
    ASSERT_TRUE(ArrowOn(cashbox));
    ASSERT_TRUE(shelf->TryReceive(carried));
    s.Land();
    EXPECT_TRUE(ArrowOn(cashbox)) << "the shelf's hint no longer hides what came after it";
}

TEST_F(InteractionTutorialTest, WithoutACustomerToShowTheCashboxHintStillFollows) {
    Start();
    s.harness.StepSeconds(0.8);
    CarryOneToTheShelf();
    CustomerTakesOne();  // whoever took it is not registered
    EXPECT_EQ(camera->TargetCamera()->Follow(), shelf->transform()) << "the camera stays where it was";
    // The wait of 1.5 s runs even with nobody to show.
    s.harness.StepSeconds(1.6);
    EXPECT_TRUE(ArrowOn(cashbox));
    playerDB->coins.SetValue(31);
    EXPECT_EQ(Index(), 1);
}

TEST_F(InteractionTutorialTest, AResumedStepBeginsAgainAtTheFireplace) {
    tutorialDB->tutorialIndex = 0;
    playerDB->coins.SetValue(100);  // a wallet above the goal does not end the step by itself
    Start();
    EXPECT_TRUE(ArrowOn(fireplace, {0, 2, 0}));
    // Three seconds cover the quick first cycle and the one after it, with items landing at 0.7 s
    // and 2.7 s, so production alone does not move the index either.
    s.harness.StepSeconds(3);
    EXPECT_EQ(Index(), 0);
}

}  // namespace
}  // namespace magicshop::tutorials_test
