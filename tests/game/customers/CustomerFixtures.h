/*
 * Builds a running shop scene from the real components and hands tests the means to drive it. The
 * ShopScene constructor registers the types, publishes the level record, bakes the navigation mesh
 * and then makes pool, shelf, cashbox, manager and level, each after the pieces it refers to. The
 * stations are not built until Start runs, so a test sets saved coins or produced kinds first;
 * afterwards it stocks the shelf, puts the keeper at the cashbox and advances time with StepUntil.
 * The MC registry is state shared by the whole process, dropped at both ends of a scene's life, so
 * two scenes must not overlap.
 */
#pragma once
// A small shop for the customer tests, built with the real components: a walkable floor, the
// level record, a pool of potions, books, boxes, coins and blue wizards, one potion shelf (and,
// on request, a book shelf), the cashbox with three queue points, its coin stack and boxer, the
// customer manager and the level that sets them up in order. A stand-in shopkeeper touches the
// cashbox zone.
#include <memory>
#include <string>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/Level.h"
#include "game/bootstrap/LevelDB.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/CashboxTransactionModel.h"
#include "game/customers/CustomersRegistration.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcManager.h"
#include "game/customers/TransactionModelsCreator.h"
#include "game/player/FixedStorageComponents.h"
#include "game/player/IInteracter.h"
#include "game/player/InteractionComponents.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/player/ResourceBoxer.h"
#include "game/production/BuildingComponents.h"
#include "game/production/StorageBuildingLogic.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/ZonesRegistration.h"
#include "tests/core/pool/PoolEntry.h"

namespace magicshop::customers_test {

using pool_support::PlainTemplate;
using pool_support::PoolEntry;

constexpr PooledObjectType kPotionKind = PooledObjectType::MagicPotion;
constexpr PooledObjectType kBookKind = PooledObjectType::MagicBook;
constexpr PooledObjectType kBoxKind = PooledObjectType::ResourcesBag;
constexpr PooledObjectType kCoinKind = PooledObjectType::MagicCoin;
constexpr PooledObjectType kWizardKind = PooledObjectType::NpcWizardBlue;

// The static local is created on first use and shared by each source file that includes this
// header. Its text has to equal the name given to ItemTemplate, because that name becomes the type
// of the pooled item.
inline const ResourceType& Potion() {
    static const ResourceType kind("Potion");
    return kind;
}
inline const ResourceType& Book() {
    static const ResourceType kind("Book");
    return kind;
}
// The wizard template carries this kind as its payment and CashboxModel looks the queue model up
// by it, so both must go on using the same value.
inline const ResourceType& Payment() {
    static const ResourceType kind("Payment");
    return kind;
}

// Touches interaction zones on behalf of the player.
class Shopkeeper : public engine::Component, public IInteracter {
public:
    Shopkeeper() { RequestFrameCalls(0); }
    // The zone gets the keeper's object and transform straight from the component, so he needs no
    // body, agent or storage.
    engine::GameObject* CacheSceneObject() override { return gameObject(); }
    engine::Transform* CacheTransform() override { return transform(); }
};

// With no progression and a minimum equal to the default, the pause stays the same however long a
// transfer lasts: Cadence(0.1f) means 0.1 s between items and 0.2 s for each jump.
inline std::shared_ptr<PaymentConfig> Cadence(float cooldown, float jump = 0.2f) {
    auto cadence = std::make_shared<PaymentConfig>();
    cadence->defaultCooldownTime = cooldown;
    cadence->stepProgression = 0;
    cadence->minCooldownTime = cooldown;
    cadence->resourceJumpDuration = jump;
    return cadence;
}

// Read while the constructor builds the scene, so the values must be chosen before that; changing
// a copy later has no effect.
struct ShopOptions {
    int queuePoints = 3;
    // Becomes the capacity of the wizard's interacter. The lists drawn here hold two items, so the
    // default leaves ample room.
    int carryCapacity = 8;
    // Limits the coins shown, not the coins saved: with a limit of 4 and 6 coins in the record,
    // four are laid out and the record still says 6.
    int maxVisualCoins = 20;
    int maxNpcCount = 1;
    // Serves as both the shortest and the longest wait, which leaves the draw one possible value
    // and lets tests predict when a customer comes.
    float spawnTime = 2.0f;
};

class ShopScene {
public:
    using Options = ShopOptions;

    ShopScene() : ShopScene(ShopOptions{}) {}
    // The old registry goes first, so that nothing from an earlier test is found when the new
    // components look things up.
    explicit ShopScene(Options options) : harness(0.02f), options_(options) {
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterNavigationComponents();
        RegisterPoolTypes();
        RegisterResourceTypes();
        RegisterZoneComponents();
        RegisterInteractionComponents();
        RegisterFixedStorageComponents();
        RegisterBuildingComponents();
        RegisterCustomerComponents();
        GetScene().MakeActive();

        // The registry and this fixture hold the same record, so a test that writes
        // levelDB->cashboxCoins before Start changes what the components read.
        levelDB = std::make_shared<LevelDB>();
        MC::Instance()->Add<LevelDB>(levelDB, SetMode::Force);

        engine::GameObject* floor = GetScene().CreateGameObject("Floor");
        floor->AddComponent<engine::NavMeshSurface>()->SetSize({30, 0, 30});
        // A walkable island out of reach of the shop floor.
        engine::GameObject* island = GetScene().CreateGameObject("Island");
        // The floor reaches 15 from the origin and this patch begins at 20, so a gap of 5
        // separates the two surfaces.
        island->GetTransform().SetPosition({0, 0, 22});
        island->AddComponent<engine::NavMeshSurface>()->SetSize({4, 0, 4});
        // Baked once both surfaces stand; a surface added later would need another build before
        // anyone could walk on it.
        engine::NavigationSystem::Of(GetScene()).BuildNavMesh(GetScene());

        // The object exists just long enough to be turned into a template. That template must be
        // ready before WizardTemplate runs in the pool list below, as the wizard's backpack refers
        // to it.
        engine::GameObject* slot = GetScene().CreateGameObject("Slot");
        slotTemplate = engine::ObjectTemplate::FromPrototype(*slot);
        GetScene().DestroyImmediate(slot);

        auto info = std::make_shared<PooledObjectsInfo>();
        info->list = {PoolEntry(kPotionKind, ItemTemplate("Potion"), 4),
                      PoolEntry(kBookKind, ItemTemplate("Book"), 2),
                      PoolEntry(kBoxKind, ItemTemplate("Box"), 1),
                      PoolEntry(kCoinKind, PlainTemplate(GetScene(), "Coin"), 10),
                      PoolEntry(kWizardKind, WizardTemplate(), 2)};
        pooler = GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(info);
        // The result is dropped. The call comes after the list is set and before Stock or the
        // manager ask for pooled objects.
        ObjectPooler::Instance();

        potionShelf = MakeShelf(Potion(), {0, 0, 6}, 1001);
        MakeCashbox();
        MakeManager();
        engine::GameObject* levelObject = GetScene().CreateGameObject("Level");
        level = levelObject->AddComponent<Level>();
        // Both references are filled from objects made above, so MakeCashbox and MakeManager have
        // to run before this.
        level->levelObjects.cashboxLogic.Reset(cashbox);
        level->levelObjects.npcManager.Reset(manager);
        keeper = GetScene().CreateGameObject("Keeper")->AddComponent<Shopkeeper>();
    }
    // The body runs before the members are destroyed, so the registry is gone while the scene
    // still exists.
    ~ShopScene() { MC::RemoveInstance(); }
    // A copy would hold pointers into another harness's scene, and the spawn callback would go on
    // using the first object through its captured this.
    ShopScene(const ShopScene&) = delete;
    ShopScene& operator=(const ShopScene&) = delete;

    engine::Scene& GetScene() { return harness.GetScene(); }

    // Steps until `done` holds, at most `seconds` of game time; whether it came to hold.
    template <typename Pred>
    bool StepUntil(Pred done, double seconds) {
        // The condition is tested before the clock, so one that already holds returns true without
        // a step, and one reached on the last step still counts. With steps of 0.02 s, a limit of
        // 1 s allows about 50 of them.
        double end = harness.GetClock().Now() + seconds;
        while (!done()) {
            if (harness.GetClock().Now() >= end) return false;
            harness.Step();
        }
        return true;
    }

    // The stations are built and the level is set up, as at the start of a game.
    void Start(bool buildCashbox = true) {
        // Stations are initialised before the level is set up. A shelf that a test adds with
        // MakeShelf is not covered here and needs its own Init.
        potionShelf->Init(1001);
        if (buildCashbox) cashbox->Init(1003);
        level->Setup();
    }

    // A shelf of `kind` with ten slots; not yet built.
    StorageBuildingLogic* MakeShelf(const ResourceType& kind, engine::Vector3 at, int) {
        engine::GameObject* object = GetScene().CreateGameObject("Shelf" + kind.Value());
        object->GetTransform().SetPosition(at);
        auto* shelf = object->AddComponent<PrecalculatedImmutableStorage>();
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* marker = GetScene().CreateGameObject("Marker", object->transform());
            // Markers run along x in steps of 0.3, from -1.5 for the first to 1.2 for the tenth,
            // one unit above the shelf's origin.
            marker->GetTransform().SetLocalPosition({0.3f * static_cast<float>(i) - 1.5f, 1, 0});
            shelf->precalculatedPositions.emplace_back(marker->transform());
        }
        shelf->actualJumpDuration = 0.2f;
        shelf->SetAcceptedResourceTypes(
            std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{kind}));
        auto* logic = object->AddComponent<StorageBuildingLogic>();
        logic->storageZone = shelf;
        // Must match the number of markers made above, so that each stored item has a place of its
        // own.
        logic->capacity = 10;
        return logic;
    }

    // `count` pooled items of the shelf's kind put onto it; they land in 0.2 s.
    void Stock(StorageBuildingLogic& shelf, PooledObjectType kind, int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = pooler->GetObject(kind);
            // Items start one unit away from the shelf, which gives them a way to jump. The answer
            // of TryReceive is not looked at, so the kind must be the shelf's and the count must
            // fit its ten slots.
            object->GetTransform().SetPosition(shelf.GetTransform().Position() + engine::Vector3{0, 0, -1});
            shelf.StorageZone()->TryReceive(engine::Ref<IBaseResource>(object->GetComponent<Resource>()));
        }
    }

    // A kind a built fireplace produces.
    void Produce(const ResourceType& kind) { levelDB->availableResourceTypes->push_back(kind); }

    // Talks to the zone directly instead of moving the keeper into it, so his presence begins and
    // ends exactly where the test says.
    void KeeperAtCashbox() { cashbox->interactZone->StartInteracting(keeper); }
    void KeeperLeavesCashbox() { cashbox->interactZone->StopInteracting(keeper); }

    // Looks the model up afresh on each call. The creator must already be in the registry, so call
    // this after Start; the result is null if the model found for the payment kind is not a
    // cashbox model.
    std::shared_ptr<CashboxTransactionModel> CashboxModel() {
        TransactionModelsCreator* models = nullptr;
        MC::Instance()->GetSingleComponent(this, models);
        return std::dynamic_pointer_cast<CashboxTransactionModel>(
            models->GetCashboxTransactionModelByResourceType(Payment()));
    }

    // Entries whose customer is gone are skipped, and the manager's order is kept. Take a fresh
    // list after stepping, since customers leave as time passes.
    std::vector<Npc*> LiveNpcs() const {
        std::vector<Npc*> live;
        for (const auto& npc : manager->Npcs())
            if (Npc* customer = npc.Get()) live.push_back(customer);
        return live;
    }

    // Counts just the wizards that the spawn callback has seen: one that lies in the pool and was
    // never sent out is not included. Without a wizard pool the answer is 0.
    int IdleWizards() const {
        const Pool* pool = pooler->FindPool(kWizardKind);
        int idle = 0;
        if (pool == nullptr) return 0;
        for (const auto& entry : wizards)
            if (engine::GameObject* object = entry.Get(); object != nullptr && pool->Contains(*object)) ++idle;
        return idle;
    }

    // Declared first and therefore destroyed last, so the scene outlives the record, the templates
    // and the references below.
    engine::SceneHarness harness;
    std::shared_ptr<LevelDB> levelDB;
    // This and the raw pointers after it are borrowed: the scene owns the objects, and they are
    // valid no longer than the harness.
    ObjectPooler* pooler = nullptr;
    StorageBuildingLogic* potionShelf = nullptr;
    CashboxLogic* cashbox = nullptr;
    CashboxCoinStorage* coinStack = nullptr;
    NpcManager* manager = nullptr;
    engine::ParticleEffect* portal = nullptr;
    Level* level = nullptr;
    Shopkeeper* keeper = nullptr;
    std::shared_ptr<engine::ObjectTemplate> slotTemplate;
    // Holds each wizard once, in the order of first appearance. References are used so that a
    // destroyed object can be told from a living one.
    std::vector<engine::Ref<engine::GameObject>> wizards;

private:
    // One string names the object and sets its resource type, so it has to be the text used by
    // Potion, Book or another kind a shelf accepts.
    std::shared_ptr<engine::ObjectTemplate> ItemTemplate(const std::string& kind) {
        engine::GameObject* object = GetScene().CreateGameObject(kind);
        object->AddComponent<Resource>()->type = ResourceType(kind);
        auto made = engine::ObjectTemplate::FromPrototype(*object);
        GetScene().DestroyImmediate(object);
        return made;
    }
    std::shared_ptr<engine::ObjectTemplate> WizardTemplate() {
        engine::GameObject* object = GetScene().CreateGameObject("Wizard");
        // Switched off while it is put together, so that no component becomes active before its
        // references are set.
        object->SetActive(false);
        engine::GameObject* anchor = GetScene().CreateGameObject("BackpackAnchor", object->transform());
        anchor->GetTransform().SetLocalPosition({0, 1, -0.4f});
        auto* agent = object->AddComponent<engine::NavMeshAgent>();
        auto* backpack = object->AddComponent<BackpackStorageZone>();
        backpack->defaultPatternPreferences.center.Reset(anchor->transform());
        backpack->defaultPatternPreferences.cellSize = {0.3f, 0.3f, 0.3f};
        backpack->backpackSlotTemplate.Reset(slotTemplate);
        auto* interacter = object->AddComponent<StorageZoneInteracter>();
        interacter->storageZone.Reset(backpack);
        interacter->capacity = options_.carryCapacity;
        interacter->paymentConfig.Reset(Cadence(0.1f));
        auto* npc = object->AddComponent<Npc>();
        npc->agent.Reset(agent);
        npc->backpack.Reset(backpack);
        npc->interacter.Reset(interacter);
        npc->paymentResourceType = Payment();
        auto made = engine::ObjectTemplate::FromPrototype(*object);
        GetScene().DestroyImmediate(object);
        return made;
    }
    void MakeCashbox() {
        engine::GameObject* object = GetScene().CreateGameObject("Cashbox");
        object->GetTransform().SetPosition({6, 0, 0});
        cashbox = object->AddComponent<CashboxLogic>();
        for (int i = 0; i < options_.queuePoints; ++i) {
            engine::GameObject* point = GetScene().CreateGameObject("QueuePoint", object->transform());
            // These are world positions, so the cashbox's own offset is not added. Index order is
            // queue order: the head stands at z -1.5, the next at -3 and the third at -4.5.
            point->GetTransform().SetPosition({6, 0, -1.5f - 1.5f * static_cast<float>(i)});
            cashbox->points.emplace_back(point->transform());
        }
        engine::GameObject* leave = GetScene().CreateGameObject("LeavePoint");
        leave->GetTransform().SetPosition({-8, 0, -8});
        cashbox->completeNpcPoint.Reset(leave->transform());
        cashbox->interactZone.Reset(
            GetScene().CreateGameObject("Zone", object->transform())->AddComponent<InteractZone>());
        auto* boxer = GetScene().CreateGameObject("Boxer", object->transform())->AddComponent<ResourceBoxer>();
        boxer->boxResourceType = kBoxKind;
        boxer->acceptedResourceTypes->assign({Potion(), Book()});
        cashbox->resourceBoxer.Reset(boxer);
        // Prices are per item, so a customer with two potions pays 6. The cashbox tests count on
        // this: one served customer makes 6 coins, four make 24.
        cashbox->resourcesPrice->Add(Potion(), 3);
        cashbox->resourcesPrice->Add(Book(), 5);

        engine::GameObject* stack = GetScene().CreateGameObject("CoinStack");
        stack->GetTransform().SetPosition({8, 0, 0});
        coinStack = stack->AddComponent<CashboxCoinStorage>();
        coinStack->coinAnchor.Reset(stack->transform());
        coinStack->coinSenderConfig.paymentConfig.Reset(Cadence(0.1f));
        coinStack->coinSenderConfig.coinPoolObjectType = kCoinKind;
        coinStack->defaultPatternPreferences.center.Reset(stack->transform());
        coinStack->defaultPatternPreferences.cellSize = {0.3f, 0.1f, 0.3f};
        coinStack->defaultPatternPreferences.xRowSize = 2;
        coinStack->defaultPatternPreferences.zRowSize = 2;
        coinStack->defaultCoinRotation = {90, 0, 0};
        coinStack->maxVisualCoins = options_.maxVisualCoins;
        cashbox->coinStorage.Reset(coinStack);
    }
    void MakeManager() {
        engine::GameObject* object = GetScene().CreateGameObject("Customers");
        engine::GameObject* spawn = GetScene().CreateGameObject("SpawnPoint", object->transform());
        spawn->GetTransform().SetPosition({-8, 0, -8});
        engine::GameObject* portalObject = GetScene().CreateGameObject("Portal", object->transform());
        // The object stays off until playOnAwake is cleared; otherwise the effect could start by
        // itself and look like a customer being announced.
        portalObject->SetActive(false);
        portal = portalObject->AddComponent<engine::ParticleEffect>();
        portal->Settings().playOnAwake = false;
        portalObject->SetActive(true);
        auto config = std::make_shared<NpcManagerConfig>();
        config->maxNpcCount = options_.maxNpcCount;
        config->minSpawnTime = options_.spawnTime;
        config->maxSpawnTime = options_.spawnTime;
        // Equal bounds and a single kind make each list exactly two items of one kind, so counts
        // and payments can be checked as fixed numbers.
        config->minResourcesAmount = 2;
        config->maxResourcesAmount = 2;
        config->maxNeededResourcesTypesAmount = 1;
        manager = object->AddComponent<NpcManager>();
        manager->npcTypes = {kWizardKind};
        manager->spawnPoint.Reset(spawn->transform());
        manager->portalVfx.Reset(portal);
        manager->SetConfig(config);
        // Pooled wizards come back as the same object, so addresses are compared and a returning
        // one is not added again. The callback captures this, which ties it to the life of the
        // scene.
        manager->SpawnNpcCallback.Subscribe(std::function<void()>([this] {
            for (Npc* npc : LiveNpcs()) {
                bool known = false;
                for (const auto& w : wizards) known = known || w.Get() == &npc->GetGameObject();
                if (!known) wizards.emplace_back(&npc->GetGameObject());
            }
        }));
    }

    // Initialised before the constructor's body starts, so the Make functions and WizardTemplate
    // can read it.
    Options options_;
};

}  // namespace magicshop::customers_test
