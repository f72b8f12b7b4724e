// Coin flows: the busiest moment of the shop, every sender paying one coin per frame into its own
// building-site counter, each coin a jump of 0.3 s (about 18 coins in the air per sender). One
// frame with 100 senders and some 1,800 coins flying (goal: under 2 ms, so that payments never
// cost a phone its frame rate).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/testing/SceneHarness.h"
#include "game/coins/CoinFillReceiver.h"
#include "game/coins/CoinRoutineSender.h"
#include "kit/resources/PaymentConfig.h"

using namespace engine;
using namespace magicshop;

namespace {

// A component that only hosts a sender's routine.
class SendHost : public Component {
public:
    SendHost() { RequestFrameCalls(0); }
};

struct PaymentScene {
    static constexpr int kCoinsInPool = 2500;

    SceneHarness h{1.0f / 60.0f};
    std::vector<std::unique_ptr<CoinRoutineSender>> senders;
    std::vector<std::shared_ptr<CoinFillReceiver>> sites;
    int landed = 0;

    explicit PaymentScene(int senderCount) {
        MC::RemoveInstance();
        RegisterEngineComponents();
        RegisterPoolTypes();
        h.GetScene().MakeActive();
        GameObject* prototype = h.GetScene().CreateGameObject("Coin");
        h.GetScene().CreateGameObject("Model", prototype->transform());
        ObjectInfo info;
        info.type = PooledObjectType::MagicCoin;
        info.objectTemplate.Reset(ObjectTemplate::FromPrototype(*prototype));
        info.startNumber = kCoinsInPool;
        h.GetScene().DestroyImmediate(prototype);
        auto pools = std::make_shared<PooledObjectsInfo>();
        pools->list.push_back(info);
        ObjectPooler* pooler = h.GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(pools);
        ObjectPooler::Instance();

        auto cadence = std::make_shared<PaymentConfig>();
        cadence->defaultCooldownTime = 1.0f / 60.0f;
        cadence->minCooldownTime = 1.0f / 60.0f;
        cadence->stepProgression = 0;
        CoinSenderConfig config;
        config.paymentConfig.Reset(cadence);
        CoinReceiverConfig flight;
        flight.jumpDuration = 0.3f;
        for (int i = 0; i < senderCount; ++i) {
            GameObject* host = h.GetScene().CreateGameObject("Sender");
            host->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
            GameObject* center = h.GetScene().CreateGameObject("Site");
            center->GetTransform().SetPosition({static_cast<float>(i), 0, 6});
            auto site = std::make_shared<CoinFillReceiver>();
            site->Init(1 << 30, center->transform(), flight, 0);
            site->ReceivedCallback().Subscribe(std::function<void()>([this] { ++landed; }));
            auto sender = std::make_unique<CoinRoutineSender>();
            sender->Init(host->AddComponent<SendHost>(), host->transform(), config, [] { return true; });
            sender->StartSendMoney(site.get());
            sites.push_back(std::move(site));
            senders.push_back(std::move(sender));
        }
        h.StepSeconds(1.0);  // the air fills up: landings now match departures
    }
    ~PaymentScene() {
        senders.clear();
        MC::RemoveInstance();
    }
};

void BM_CoinPaymentsFrame(benchmark::State& state) {
    PaymentScene scene(static_cast<int>(state.range(0)));
    int before = scene.landed;
    for (auto _ : state) scene.h.Step();
    state.SetItemsProcessed(scene.landed - before);
    state.counters["coins_landed_per_frame"] =
        static_cast<double>(scene.landed - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinPaymentsFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
