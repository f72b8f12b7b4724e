// How the frame grows with the shop's crowd: the same frame at 1x, 4x and 16x the customers, and
// at 1x, 4x and 16x the items in flight, with counters of the cost of one customer or one item
// (processor time per frame over the count). The cost per unit must stay flat: a figure that grows
// with the size is a search or a copy somewhere that walks everything for each one.
//
// Customers: 1, 4 or 16 shops side by side (40 x 40 m, twelve shelves, 20 customers each), so
// that the crowd is as dense at every size and only the totals grow. A customer is an agent of
// the crowd with a trigger body (kinematic, as the game's characters) and a routine that checks
// its arrival every 0.25 s and then walks on to another shelf of its shop; each shelf's zone counts
// who is inside, as interaction zones do.
// Items: pooled items jumping 0.5 s from a station to a shelf (the kit's dynamic jump), each
// landing item going back to the pool and a new one leaving, so the air stays full.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/tweens/Sequence.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/resources/TweenExtensions.h"

using namespace engine;
using namespace magicshop;

namespace {

constexpr int kShelves = 12;
constexpr int kCustomersPerShop = 20;
constexpr float kShopSize = 40;

// Shop `shop` of a row of `across` shops; its centre.
Vector3 ShopCentre(int shop, int across) {
    return {kShopSize * static_cast<float>(shop % across), 0, kShopSize * static_cast<float>(shop / across)};
}
Vector3 ShelfPosition(Vector3 shop, int i) {
    return shop + Vector3{-10.0f + 10.0f * static_cast<float>(i % 3), 0, -12.0f + 7.0f * static_cast<float>(i / 3)};
}
// Where a customer stands to take from a shelf: in front of it.
Vector3 ShelfPoint(Vector3 shop, int i) {
    return ShelfPosition(shop, i) + Vector3{0, 0, -1.6f};
}

NavMeshBuildSource ShopFloors(int shops, int across) {
    NavMeshBuildSource source;
    const float side = kShopSize * static_cast<float>(across);
    const float middle = kShopSize * static_cast<float>(across - 1) * 0.5f;
    source.floors.push_back({{middle, 0, middle}, {side, 0, side}, 0});
    for (int shop = 0; shop < shops; ++shop)
        for (int i = 0; i < kShelves; ++i)
            source.obstacles.push_back(
                NavMeshObstacleShape::Box(ShelfPosition(ShopCentre(shop, across), i) + Vector3{0, 1, 0}, {4, 2, 1}));
    return source;
}

class ZoneCount : public Component {
public:
    int inside = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

class Shopper : public Component {
public:
    Shopper(NavMeshAgent* agent, Vector3 shop, int shelf) : agent_(agent), shop_(shop), shelf_(shelf) {}
    int visits = 0;

protected:
    void Start() override { StartRoutine(Walk()); }

private:
    Routine Walk() {
        agent_->SetDestination(ShelfPoint(shop_, shelf_));
        for (;;) {
            co_await WaitForSeconds(0.25);
            if (agent_->PathPending() || agent_->RemainingDistance() > 0.3f) continue;
            ++visits;
            shelf_ = (shelf_ + 5) % kShelves;
            agent_->SetDestination(ShelfPoint(shop_, shelf_));
        }
    }
    NavMeshAgent* agent_;
    Vector3 shop_;
    int shelf_;
};

void BM_ScalingCustomers(benchmark::State& state) {
    const int shops = static_cast<int>(state.range(0));
    int across = 1;
    while (across * across < shops) ++across;
    const int customers = shops * kCustomersPerShop;
    SceneHarness h(1.0f / 60.0f);
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    auto* navigation = scene.AddSystem<NavigationSystem>();
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(ShopFloors(shops, across), {});
    if (!mesh) {
        state.SkipWithError("the shop floor did not build");
        return;
    }
    navigation->SetNavMesh(mesh);
    for (int shop = 0; shop < shops; ++shop)
        for (int i = 0; i < kShelves; ++i) {
            GameObject* zone = scene.CreateGameObject("ShelfZone");
            zone->GetTransform().SetPosition(ShelfPoint(ShopCentre(shop, across), i));
            auto* box = zone->AddComponent<BoxCollider>();
            box->SetSize({2, 1, 1.5f});
            box->SetTrigger(true);
            zone->AddComponent<ZoneCount>();
        }
    Random random(3);
    std::vector<Shopper*> shoppers;
    for (int i = 0; i < customers; ++i) {
        const Vector3 shop = ShopCentre(i / kCustomersPerShop, across);
        GameObject* o = scene.CreateGameObject("Customer");
        o->GetTransform().SetPosition(shop + Vector3{random.Range(-18.0f, 18.0f), 0, random.Range(-18.0f, -16.0f)});
        auto* body = o->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        auto* trigger = o->AddComponent<SphereCollider>();
        trigger->SetRadius(0.4f);
        trigger->SetTrigger(true);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetRadius(0.35f);
        shoppers.push_back(o->AddComponent<Shopper>(agent, shop, i % kShelves));
    }
    h.StepFrames(600);  // ten seconds: everyone on the way
    for (auto _ : state) h.Step();
    int visits = 0;
    for (Shopper* s : shoppers) visits += s->visits;
    // Seconds per (customer x frame), shown in microseconds.
    state.counters["us_per_customer"] = benchmark::Counter(
        static_cast<double>(customers) * static_cast<double>(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["customers"] = customers;
    // Shelves reached per customer and game minute: the crowd really walks at every size.
    const double minutes = (600.0 + static_cast<double>(state.iterations())) / 3600.0;
    state.counters["visits_per_customer_minute"] = static_cast<double>(visits) / customers / minutes;
    state.counters["routines"] = static_cast<double>(scene.Routines().RunningCount());
}
BENCHMARK(BM_ScalingCustomers)->ArgName("shops")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Keeps `inFlight` items in the air between a station and a shelf.
class ItemFlights {
public:
    ItemFlights(Scene& scene, int inFlight) : scene_(scene), inFlight_(inFlight) {
        from_ = scene.CreateGameObject("Station")->transform();
        to_ = scene.CreateGameObject("Shelf")->transform();
        to_->SetPosition({6, 0, 0});
    }
    int landed = 0;
    int flying = 0;

    // Items leave spread over the 0.5 s of a flight, so that as many land as leave each frame.
    void Launch(int count) {
        for (int i = 0; i < count && flying < inFlight_; ++i) {
            GameObject* item = ObjectPooler::Instance()->GetObject(PooledObjectType::MagicPotion);
            if (item == nullptr) return;
            item->GetTransform().SetPosition(from_->Position());
            ++flying;
            TweenExtensions::DOJumpDynamic(item->GetTransform(), *to_, 1.5f, 1, 0.5f)
                ->OnComplete([this, item] {
                    ++landed;
                    --flying;
                    ObjectPooler::Instance()->TrySendToPool(item);
                });
        }
    }

private:
    Scene& scene_;
    int inFlight_;
    Transform* from_;
    Transform* to_;
};

void BM_ScalingItemsInFlight(benchmark::State& state) {
    const int inFlight = static_cast<int>(state.range(0));
    MC::RemoveInstance();
    RegisterEngineComponents();
    RegisterPoolTypes();
    RegisterResourceTypes();
    SceneHarness h(1.0f / 60.0f);
    Scene& scene = h.GetScene();
    scene.MakeActive();
    GameObject* prototype = scene.CreateGameObject("Potion");
    prototype->AddComponent<Resource>()->type = ResourceType("Potion");
    scene.CreateGameObject("Model", prototype->transform());
    ObjectInfo info;
    info.type = PooledObjectType::MagicPotion;
    info.objectTemplate.Reset(ObjectTemplate::FromPrototype(*prototype));
    info.startNumber = inFlight + inFlight / 4;
    scene.DestroyImmediate(prototype);
    auto pools = std::make_shared<PooledObjectsInfo>();
    pools->list.push_back(info);
    auto* pooler = scene.CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
    pooler->pooledObjectsInfo.Reset(pools);
    ObjectPooler::Instance();
    ItemFlights flights(scene, inFlight);
    // 30 frames a flight: a thirtieth of the air leaves each frame.
    const int perFrame = std::max(1, inFlight / 30);
    auto frame = [&] {
        flights.Launch(perFrame);
        h.Step();
    };
    for (int i = 0; i < 120; ++i) frame();
    const int landedBefore = flights.landed;
    for (auto _ : state) frame();
    state.counters["in_flight"] = flights.flying;
    state.counters["landed_per_frame"] =
        static_cast<double>(flights.landed - landedBefore) / static_cast<double>(state.iterations());
    state.counters["us_per_item"] = benchmark::Counter(
        static_cast<double>(flights.flying) * static_cast<double>(state.iterations()) / 1e6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    MC::RemoveInstance();
}
BENCHMARK(BM_ScalingItemsInFlight)->ArgName("items")->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace
