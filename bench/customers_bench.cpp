// Customers. Two figures:
// - the shop level as the app runs it with the largest customer capacity the upgrade sells, the
//   shopkeeper at the cashbox and the shelf kept stocked, so every customer is walking, taking,
//   queuing, being packed or paying (goal: under 0.1 ms a frame on one core);
// - a stress scene: 1,000 customers walking, queuing and paying in a large shop while 10,000
//   items are in the air (goal: under 8 ms a frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/testing/SceneHarness.h"
#include "engine/tweens/Tweens.h"
#include "game/bootstrap/Level.h"
#include "game/bootstrap/LevelDB.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/CustomersRegistration.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcManager.h"
#include "game/player/FixedStorageComponents.h"
#include "game/player/InteractionComponents.h"
#include "game/player/Player.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/player/ResourceBoxer.h"
#include "game/production/BuildingComponents.h"
#include "game/production/StorageBuildingLogic.h"
#include "game/upgrades/NpcCapacityUpgrade.h"
#include "game/upgrades/UpgradeController.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/ZonesRegistration.h"

using namespace engine;
using namespace magicshop;

namespace {

// ---- The shop level at its largest customer capacity ----

struct BusyShop {
    // Shared with the session, which reads its time from here; Step moves it on.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<app::GameSession> session;
    std::int64_t frame = 0;
    NpcManager* manager = nullptr;
    StorageBuildingLogic* shelf = nullptr;

    // Starts a fresh shop and looks up what the benchmark drives. A failed start leaves started
    // false, the pointers null and the reason in startError, so the caller must check them before
    // measuring.
    BusyShop() {
        // The registry is shared by the whole process, so what an earlier benchmark registered has
        // to go before this session starts.
        MC::RemoveInstance();
        app::AppOptions options;
        options.headless = true;
        options.logLevel = app::ConsoleLogLevel::Error;
        options.dataDir = (std::filesystem::temp_directory_path() / "magicshop-customers-bench").string();
        // Clears the data of an earlier run, so a saved game cannot change the shop that is
        // measured.
        std::filesystem::remove_all(options.dataDir);
        session = std::make_unique<app::GameSession>(options, clock);
        if (!session->Start(startError)) return;
        started = true;
        // Runs while shelf, cashbox and player are still null. Frame 1 is a multiple of neither 30
        // nor 1200, so Step calls neither Restock nor Shopkeeper here.
        Step();
        const auto& mediator = MC::Instance();
        mediator->GetSingleComponent(this, manager);
        UpgradeController* upgrades = nullptr;
        mediator->GetSingleComponent(this, upgrades);
        if (upgrades != nullptr) {
            // The top level of the customer capacity upgrade.
            for (const auto& upgrade : upgrades->Upgrades()) {
                // The upgrades are held by their base type; the cast picks out the capacity
                // upgrade and gives null for the others.
                if (auto* capacity = dynamic_cast<NpcCapacityUpgrade*>(upgrade.Get())) {
                    int top = 0;
                    // The highest key is the top level, whatever order the entries are in. Without
                    // entries it stays 0.
                    for (const auto& [lvl, data] : capacity->lvlDatas) top = std::max(top, lvl);
                    upgrades->SetLvl(*capacity, top);
                }
            }
        }
        std::shared_ptr<LevelDB> level;
        mediator->GetSingleComponent(this, level);
        if (level) {
            // Each pass overwrites the last, so with several storages the final one visited is the
            // one restocked. With none, shelf stays null and the benchmark is skipped.
            for (const auto& [kind, logic] : level->builtResourcesStorage) shelf = logic.Get();
        }
        mediator->GetSingleComponent(this, cashbox);
        player = session->FindPlayer();
    }
    // The shopkeeper serves for twenty seconds, then leaves the queue to grow for twenty.
    void Shopkeeper(bool atCashbox) {
        // Starts or stops the interaction directly on the zone with the player's interacter, so
        // the player does not have to walk to the cashbox.
        if (cashbox == nullptr || player == nullptr || cashbox->interactZone.Get() == nullptr) return;
        if (atCashbox)
            cashbox->interactZone->StartInteracting(player->GetInteracter());
        else
            cashbox->interactZone->StopInteracting(player->GetInteracter());
    }
    // Fills the shelf to its limit in one go. It ends when the zone is full, the pool gives no
    // item or the zone refuses one; the next attempt comes 30 frames later.
    void Restock() {
        if (shelf == nullptr || shelf->StorageZone() == nullptr) return;
        BaseStorageZone* zone = shelf->StorageZone();
        while (zone->CanReceive()) {
            GameObject* item = ObjectPooler::Instance()->GetObject(PooledObjectType::MagicPotion);
            if (item == nullptr) return;
            item->GetTransform().SetPosition(shelf->GetTransform().Position() + Vector3{1, 1, 0});
            if (!zone->TryReceive(Ref<IBaseResource>(item->GetComponent<Resource>()))) return;
        }
    }
    void Step() {
        // The time is worked out from the frame number instead of being added up, so rounding
        // errors do not pile up over a long run. The clock must move before the session steps, or
        // the frame would see the old time.
        clock->Set(static_cast<double>(++frame) / 60.0);
        session->Step();
        if (frame % 30 == 0) Restock();
        // 1,200 frames are 20 s. The quotient is 1 at frame 1200, which starts the serving, 2 at
        // frame 2400, which stops it, and 3 at frame 3600, which starts it again. The first 20 s
        // pass without a shopkeeper.
        if (frame % 1200 == 0) Shopkeeper((frame / 1200) % 2 == 1);
    }

    // Though declared below the constructor, these members get their initial values before its
    // body runs, so what the constructor finds is not overwritten.
    CashboxLogic* cashbox = nullptr;
    Player* player = nullptr;
    bool started = false;
    std::string startError;
};

// Checks that every link of the chain was found, warms the shop up and then times single frames.
// The constructor's step and the 3,600 warm-up steps end at frame 3601, just after the shopkeeper
// has begun to serve again.
void BM_ShopFrameAtLargestCustomerCapacity(benchmark::State& state) {
    BusyShop shop;
    if (!shop.started || shop.manager == nullptr || shop.shelf == nullptr || shop.cashbox == nullptr) {
        state.SkipWithError(("the shop level has no customer chain: " + shop.startError).c_str());
        return;
    }
    // A minute for the shop to fill with customers.
    for (int i = 0; i < 60 * 60; ++i) shop.Step();
    double customerFrames = 0;
    for (auto _ : state) {
        shop.Step();
        // Customers come and go, so they are added up frame by frame and divided by the iterations
        // below; a count at the end would show a single moment.
        customerFrames += shop.manager ? static_cast<double>(shop.manager->Npcs().size()) : 0;
    }
    state.counters["customers_on_average"] = customerFrames / static_cast<double>(state.iterations());
    state.counters["max_customers"] = shop.manager ? shop.manager->Config()->maxNpcCount : 0;
    std::shared_ptr<LevelDB> level;
    MC::Instance()->GetSingleComponent(&shop, level, false);
    state.counters["cashbox_coins"] = level ? level->cashboxCoins : 0;
}
BENCHMARK(BM_ShopFrameAtLargestCustomerCapacity)->Unit(benchmark::kMicrosecond);

// ---- 1,000 customers and 10,000 items in the air ----

class StressShop {
public:
    // Also sets the wizards' pool size, the number of queue points and the manager's maximum, so
    // these grow together when it changes.
    static constexpr int kCustomers = 1000;
    static constexpr int kKinds = 8;
    // The starting grid is 100 items wide, so 10,000 make 100 rows; more would add rows beyond the
    // floor's middle part.
    static constexpr int kFlyingItems = 10000;

    // Declared first and so destroyed last: the references and pointers below are gone before the
    // scene they point into.
    SceneHarness h{1.0f / 60.0f};
    std::shared_ptr<LevelDB> levelDB = std::make_shared<LevelDB>();
    ObjectPooler* pooler = nullptr;
    NpcManager* manager = nullptr;
    std::vector<StorageBuildingLogic*> shelves;
    std::vector<Ref<Transform>> flying;
    std::vector<ResourceType> kinds;

    // Builds the scene in order of need: component types, level record, floor mesh, pools,
    // shelves, cashbox with its manager, level, keeper and finally the flying items.
    StressShop() {
        MC::RemoveInstance();
        RegisterEngineComponents();
        RegisterPhysicsComponents();
        RegisterNavigationComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        RegisterZoneComponents();
        RegisterInteractionComponents();
        RegisterFixedStorageComponents();
        RegisterBuildingComponents();
        RegisterCustomerComponents();
        Scene& scene = h.GetScene();
        scene.MakeActive();
        // The shop's components and this class share the same record, so the benchmark can read
        // the coins straight from levelDB.
        MC::Instance()->Add<LevelDB>(levelDB, SetMode::Force);
        // The floor is 120 by 120, wide enough for the shelf ring of radius 40, the entrance at z
        // = 50 and the exit at z = 55. The mesh is built before shelves and cashbox exist, so they
        // take no part in it.
        scene.CreateGameObject("Floor")->AddComponent<NavMeshSurface>()->SetSize({120, 0, 120});
        NavigationSystem::Of(scene).BuildNavMesh(scene);

        for (int k = 0; k < kKinds; ++k) kinds.emplace_back("Kind" + std::to_string(k));
        auto info = std::make_shared<PooledObjectsInfo>();
        // The potions start as the first kind; Restock gives each one the kind of the shelf it
        // goes to. Each template's prototype is destroyed before the pooler is created.
        info->list = {Info(PooledObjectType::MagicPotion, Item(kinds[0]), 2000),
                      Info(PooledObjectType::ResourcesBag, Item(ResourceType("Box")), 50),
                      Info(PooledObjectType::MagicCoin, Plain("Coin"), 3000),
                      Info(PooledObjectType::NpcWizardBlue, Wizard(), kCustomers)};
        pooler = scene.CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        // The list has to be in place before the call to Instance below.
        pooler->pooledObjectsInfo.Reset(info);
        ObjectPooler::Instance();

        // Eight shelves in a ring, one kind each, kept stocked.
        for (int k = 0; k < kKinds; ++k) {
            float angle = 6.2831853f * static_cast<float>(k) / kKinds;
            // Shelves stand 45 degrees apart: the first at (40, 0, 0), the second near (28.3, 0,
            // 28.3), the third at (0, 0, 40).
            Vector3 at{40 * std::cos(angle), 0, 40 * std::sin(angle)};
            shelves.push_back(Shelf(kinds[static_cast<size_t>(k)], at));
            // Shelves get the ids 9000 to 9007 and the cashbox 9999, so no two buildings share
            // one.
            shelves.back()->Init(9000 + k);
            levelDB->availableResourceTypes->push_back(kinds[static_cast<size_t>(k)]);
        }
        // Cashbox also creates the customer manager and sets the manager field, so it must run
        // before the level is given that field below.
        CashboxLogic* cashbox = Cashbox();
        Level* level = scene.CreateGameObject("Level")->AddComponent<Level>();
        level->levelObjects.cashboxLogic.Reset(cashbox);
        level->levelObjects.npcManager.Reset(manager);
        cashbox->Init(9999);
        level->Setup();
        // Stands in for the shopkeeper. Its interaction is started once and not stopped, so the
        // cashbox is attended for the whole run.
        keeper = scene.CreateGameObject("Keeper")->AddComponent<Keeper>();
        cashbox->interactZone->StartInteracting(keeper);

        // Items in the air: each jumps between two points and is sent off again when it lands.
        for (int i = 0; i < kFlyingItems; ++i) {
            GameObject* item = scene.CreateGameObject("Flying");
            // Spreads the items over a grid one unit apart, from (-50, 0, -50) for the first to
            // (49, 0, 49) for the last.
            item->GetTransform().SetPosition({static_cast<float>(i % 100) - 50, 0, static_cast<float>(i / 100) - 50});
            flying.emplace_back(item->transform());
            // Ten durations from 0.3 s to 0.93 s in steps of 0.07 s, so the landings and new
            // launches are spread over many frames and do not all fall in one.
            Launch(item->GetTransform(), 0.3f + 0.7f * static_cast<float>(i % 10) / 10.0f);
        }
    }

    void Step() {
        h.Step();
        if (h.GetScene().GetTime().frameCount % 30 == 0) Restock();
    }
    int Customers() const { return static_cast<int>(manager->Npcs().size()); }

private:
    // The least an interact zone needs to deal with: an object and its transform, with no player
    // behind them.
    class Keeper : public Component, public IInteracter {
    public:
        Keeper() { RequestFrameCalls(0); }
        GameObject* CacheSceneObject() override { return gameObject(); }
        Transform* CacheTransform() override { return transform(); }
    };

    // Sends the item to the point mirrored in x and, on landing, calls itself with the same
    // duration, so the number of items in flight holds steady. An item at x = -50 flies to 50 and
    // back; one at x = 0 jumps on the spot.
    void Launch(Transform& item, float duration) {
        Vector3 from = item.Position();
        Vector3 to{-from.x, 0, from.z};
        Ref<Transform> self(&item);
        // The callback holds this object, so a StressShop must stay where it was built while its
        // tweens run.
        Tweens::Jump(item, to, 1.0f, 1, duration)
            ->SetLink(&item.GetGameObject())
            ->OnComplete([this, self, duration] {
                // The item is looked up again through its reference at landing, because it may
                // have been destroyed since the launch.
                if (Transform* t = self.Get()) Launch(*t, duration);
            });
    }
    // Tops up every shelf in turn from the one potion pool.
    void Restock() {
        for (StorageBuildingLogic* shelf : shelves) {
            BaseStorageZone* zone = shelf->StorageZone();
            // Shelf gives each zone a list of exactly one kind, so the front is the whole list. An
            // empty list would make this read invalid.
            const ResourceType& kind = zone->GetAcceptedMatchers()->front();
            while (zone->CanReceive()) {
                GameObject* object = pooler->GetObject(PooledObjectType::MagicPotion);
                // Leaves the whole method, not just this shelf: the remaining shelves draw on the
                // same pool and would find it empty too.
                if (object == nullptr) return;
                auto* item = object->GetComponent<Resource>();
                // The kind must be set before the item is offered, since the shelf accepts just
                // its own kind and a pooled item may carry another from earlier use.
                item->type = kind;
                object->GetTransform().SetPosition(shelf->GetTransform().Position() + Vector3{0, 1, 1});
                if (!zone->TryReceive(Ref<IBaseResource>(item))) return;
            }
        }
    }
    static ObjectInfo Info(PooledObjectType type, std::shared_ptr<ObjectTemplate> made, int count) {
        ObjectInfo info;
        info.type = type;
        info.objectTemplate.Reset(std::move(made));
        info.startNumber = count;
        return info;
    }
    // Builds an object in the scene, makes a template from it and removes the object, so the
    // template remains and no extra item lies about in the shop.
    std::shared_ptr<ObjectTemplate> Item(const ResourceType& kind) {
        GameObject* object = h.GetScene().CreateGameObject("Item");
        object->AddComponent<Resource>()->type = kind;
        auto made = ObjectTemplate::FromPrototype(*object);
        h.GetScene().DestroyImmediate(object);
        return made;
    }
    std::shared_ptr<ObjectTemplate> Plain(const std::string& name) {
        GameObject* object = h.GetScene().CreateGameObject(name);
        auto made = ObjectTemplate::FromPrototype(*object);
        h.GetScene().DestroyImmediate(object);
        return made;
    }
    // Puts together a customer by hand: agent, backpack, interacter and the Npc that refers to all
    // three. The pool copies the result for every customer.
    std::shared_ptr<ObjectTemplate> Wizard() {
        Scene& scene = h.GetScene();
        GameObject* object = scene.CreateGameObject("Wizard");
        // Switched off before any component is added, so the half-wired prototype is not active in
        // the scene.
        object->SetActive(false);
        // The anchor is a child of the wizard, so the carried items, laid out around it, move with
        // the body.
        GameObject* anchor = scene.CreateGameObject("Anchor", object->transform());
        anchor->GetTransform().SetLocalPosition({0, 1, -0.4f});
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->SetRadius(0.35f);
        agent->SetObstacleAvoidance(ObstacleAvoidanceType::Low);  // as the level's wizards
        auto* backpack = object->AddComponent<BackpackStorageZone>();
        backpack->defaultPatternPreferences.center.Reset(anchor->transform());
        backpack->defaultPatternPreferences.cellSize = {0.3f, 0.3f, 0.3f};
        backpack->backpackSlotTemplate.Reset(Plain("Slot"));
        auto* interacter = object->AddComponent<StorageZoneInteracter>();
        interacter->storageZone.Reset(backpack);
        interacter->capacity = 9;
        auto cadence = std::make_shared<PaymentConfig>();
        cadence->defaultCooldownTime = 0.25f;
        cadence->stepProgression = 0.02f;
        cadence->minCooldownTime = 0.08f;
        paymentCadence = cadence;
        interacter->paymentConfig.Reset(cadence);
        auto* npc = object->AddComponent<Npc>();
        npc->agent.Reset(agent);
        npc->backpack.Reset(backpack);
        npc->interacter.Reset(interacter);
        npc->paymentResourceType = ResourceType("Cashbox");
        auto made = ObjectTemplate::FromPrototype(*object);
        scene.DestroyImmediate(object);
        return made;
    }
    // Makes a shelf for one kind. The caller still has to call Init, once the zone and the
    // capacity are set.
    StorageBuildingLogic* Shelf(const ResourceType& kind, Vector3 at) {
        GameObject* object = h.GetScene().CreateGameObject("Shelf");
        object->GetTransform().SetPosition(at);
        auto* shelf = object->AddComponent<PrecalculatedImmutableStorage>();
        // Ten markers, 0.3 apart, from x = -1.5 to 1.2 at height 1. Their number matches the
        // capacity of 10 set below; change both together, so that each stored item has a position.
        for (int i = 0; i < 10; ++i) {
            GameObject* marker = h.GetScene().CreateGameObject("Marker", object->transform());
            marker->GetTransform().SetLocalPosition({0.3f * static_cast<float>(i) - 1.5f, 1, 0});
            shelf->precalculatedPositions.emplace_back(marker->transform());
        }
        shelf->SetAcceptedResourceTypes(std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{kind}));
        auto* logic = object->AddComponent<StorageBuildingLogic>();
        logic->storageZone = shelf;
        logic->capacity = 10;
        return logic;
    }
    // Builds the cashbox with its queue, exit, boxer and coin stack, and the customer manager as
    // well, which it leaves in the manager field. It reads kinds, so that list must be filled
    // first.
    CashboxLogic* Cashbox() {
        Scene& scene = h.GetScene();
        GameObject* object = scene.CreateGameObject("Cashbox");
        auto* cashbox = object->AddComponent<CashboxLogic>();
        // A long winding queue: every customer can hold a point.
        for (int i = 0; i < kCustomers; ++i) {
            GameObject* point = scene.CreateGameObject("QueuePoint", object->transform());
            int row = i / 50;
            // Odd rows run backwards, so the queue winds without a jump. Point 49 is at column 49
            // of row 0 and point 50 at column 49 of row 1, one unit away; counting forwards again
            // would put it 49 columns off. The 1,000 points make 20 rows, from z = -5 to -24.
            int column = row % 2 == 0 ? i % 50 : 49 - i % 50;
            point->GetTransform().SetPosition({static_cast<float>(column) - 25, 0, -5.0f - static_cast<float>(row)});
            cashbox->points.emplace_back(point->transform());
        }
        GameObject* leave = scene.CreateGameObject("Leave");
        leave->GetTransform().SetPosition({0, 0, 55});
        cashbox->completeNpcPoint.Reset(leave->transform());
        cashbox->interactZone.Reset(scene.CreateGameObject("Zone", object->transform())->AddComponent<InteractZone>());
        auto* boxer = scene.CreateGameObject("Boxer", object->transform())->AddComponent<ResourceBoxer>();
        // The bags come from the pool, so this type needs its entry in the pooler's list.
        boxer->boxResourceType = PooledObjectType::ResourcesBag;
        boxer->acceptedResourceTypes->assign(kinds.begin(), kinds.end());
        cashbox->resourceBoxer.Reset(boxer);
        // Every kind a shelf offers gets a price, so whatever a customer brings can be paid for.
        for (const ResourceType& kind : kinds) cashbox->resourcesPrice->Add(kind, 3);
        GameObject* stack = scene.CreateGameObject("CoinStack");
        stack->GetTransform().SetPosition({30, 0, -5});
        auto* coins = stack->AddComponent<CashboxCoinStorage>();
        coins->coinAnchor.Reset(stack->transform());
        auto coinCadence = std::make_shared<PaymentConfig>();
        coinCadence->resourceJumpDuration = 0.3f;
        coins->coinSenderConfig.paymentConfig.Reset(coinCadence);
        coins->defaultPatternPreferences.center.Reset(stack->transform());
        coins->defaultPatternPreferences.xRowSize = 3;
        coins->defaultPatternPreferences.zRowSize = 3;
        // Limits the coins shown, not the coins counted: 45 are five layers of 3 by 3.
        coins->maxVisualCoins = 45;
        cashbox->coinStorage.Reset(coins);

        GameObject* customers = scene.CreateGameObject("Customers");
        GameObject* spawn = scene.CreateGameObject("Spawn", customers->transform());
        spawn->GetTransform().SetPosition({0, 0, 50});
        auto config = std::make_shared<NpcManagerConfig>();
        config->maxNpcCount = kCustomers;
        // No waiting time between customers, so the shop fills as fast as the manager can bring
        // them in.
        config->minSpawnTime = 0;
        config->maxSpawnTime = 0;
        // One item of one kind for each customer keeps the demand within the pool: 1,000 items for
        // the customers and 80 on the full shelves, against 2,000 potions.
        config->minResourcesAmount = 1;
        config->maxResourcesAmount = 1;
        config->maxNeededResourcesTypesAmount = 1;
        manager = customers->AddComponent<NpcManager>();
        // The one type listed here is the one the pool holds wizards for; another type would need
        // its own entry there.
        manager->npcTypes = {PooledObjectType::NpcWizardBlue};
        manager->spawnPoint.Reset(spawn->transform());
        manager->portalVisibleTime = 0.2f;
        manager->SetConfig(config);
        return cashbox;
    }

    Keeper* keeper = nullptr;
    // The customers' cadence, kept with the scene that uses it.
    std::shared_ptr<PaymentConfig> paymentCadence;
};

// Fills the shop, lets the shopping settle and then times single frames. The counters show whether
// the load was really there: customers present, lists complete and coins paid.
void BM_StressThousandCustomersTenThousandItemsInFlight(benchmark::State& state) {
    StressShop shop;
    // Until all the customers are in: one comes every frame after the portal.
    while (shop.Customers() < StressShop::kCustomers && shop.h.GetScene().GetTime().frameCount < 3000) shop.Step();
    // The wait above gives up at frame 3000, so a scene that does not fill ends here with an error
    // and no figure for a lighter load is reported.
    if (shop.Customers() < StressShop::kCustomers) {
        state.SkipWithError("the thousand customers did not all come in");
        return;
    }
    for (int i = 0; i < 1800; ++i) shop.Step();  // half a minute of shopping
    // Taken after the warm-up, so the difference below covers the timed frames alone. A result of
    // zero over a long run would mean that the queue stood still.
    double coinsBefore = shop.levelDB->cashboxCoins;
    for (auto _ : state) shop.Step();
    state.counters["customers"] = shop.Customers();
    state.counters["items_in_flight"] = StressShop::kFlyingItems;
    state.counters["coins_paid_during_run"] = shop.levelDB->cashboxCoins - coinsBefore;
    // References that no longer lead to a customer, and customers without a list, are left out. A
    // count of 0 means nothing is left to fetch.
    int done = 0;
    for (const auto& npc : shop.manager->Npcs())
        if (Npc* n = npc.Get(); n != nullptr && n->ResourceData() && n->ResourceData()->Count() == 0) ++done;
    // Customers with their whole list, queuing at the cashbox or being served.
    state.counters["lists_complete"] = done;
    // The record's coins at the end of the run, with those of the warm-up included, unlike the
    // difference above.
    state.counters["coins_total"] = shop.levelDB->cashboxCoins;
}
BENCHMARK(BM_StressThousandCustomersTenThousandItemsInFlight)->Unit(benchmark::kMillisecond);

}  // namespace
