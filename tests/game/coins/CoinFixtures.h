#pragma once
// Scenes for the coin tests: a pool of coins, the registry holding the player record and the
// event hub, receivers and senders that record what they were asked to do.
#include <memory>
#include <string>
#include <vector>

#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/coins/CoinData.h"
#include "game/coins/CoinSenderConfig.h"
#include "game/coins/CoinsRegistration.h"
#include "game/coins/ICoinReceiever.h"
#include "game/coins/ICoinSender.h"
#include "kit/resources/PaymentConfig.h"

namespace magicshop::coins_test {

// Every test coin is made of this kind.
constexpr PooledObjectType kCoinKind = PooledObjectType::MagicCoin;

inline CoinSenderConfig Cadence(float defaultCooldown, float step, float minCooldown, float jump = 0.2f) {
    auto payment = std::make_shared<PaymentConfig>();
    payment->defaultCooldownTime = defaultCooldown;
    payment->stepProgression = step;
    payment->minCooldownTime = minCooldown;
    payment->resourceJumpDuration = jump;
    CoinSenderConfig config;
    config.paymentConfig.Reset(payment);
    config.coinPoolObjectType = kCoinKind;
    return config;
}

// Takes coins while it has room and keeps them; remembers when each came. Coins are handed back
// to the pool at once, as a landing would.
class CountingReceiver : public ICoinReceiever {
public:
    explicit CountingReceiver(int room = 1000) : room_(room) {}

    engine::Event<>& ReceivedCallback() override { return received_; }
    bool CanReceive() const override { return static_cast<int>(times.size()) < room_; }
    bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) override {
        if (!coin || coin->CoinSceneObject() == nullptr) return false;
        times.push_back(engine::Time::GameTime());
        coins.push_back(coin);
        return true;
    }
    void SetRoom(int room) { room_ = room; }

    std::vector<double> times;
    std::vector<std::shared_ptr<CoinData>> coins;

private:
    int room_;
    engine::Event<> received_;
};

// The same as a component, for bodies walking into zones.
class ReceiverComponent : public engine::Component, public CountingReceiver {
public:
    ReceiverComponent() { RequestFrameCalls(0); }
};

// A coin sender that only records the calls it gets.
class RecordingSender : public engine::Component, public ICoinSender {
public:
    RecordingSender() { RequestFrameCalls(0); }
    engine::Event<>& SentCallback() override { return sent_; }
    void StartSendMoney(ICoinReceiever* receiever) override { calls.push_back({"start", receiever}); }
    void StopSendMoney(ICoinReceiever* receiever) override { calls.push_back({"stop", receiever}); }

    struct Call {
        std::string what;
        ICoinReceiever* receiver;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

private:
    engine::Event<> sent_;
};

class CoinScene {
public:
    explicit CoinScene(float frameDelta = 0.01f) : harness(frameDelta) {
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        RegisterPoolTypes();
        RegisterCoinComponents();
        GetScene().MakeActive();

        playerDB = std::make_shared<PlayerDB>();
        MC::Instance()->Add<PlayerDB>(playerDB, SetMode::Force);
        hub = GetScene().CreateGameObject("Hub")->AddComponent<GameEventSystem>();

        engine::GameObject* prototype = GetScene().CreateGameObject("Coin");
        auto coinTemplate = engine::ObjectTemplate::FromPrototype(*prototype);
        GetScene().DestroyImmediate(prototype);
        auto info = std::make_shared<PooledObjectsInfo>();
        ObjectInfo coins;
        coins.type = kCoinKind;
        coins.objectTemplate.Reset(coinTemplate);
        coins.startNumber = 4;
        info->list.push_back(coins);
        pooler = GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(info);
        ObjectPooler::Instance();
    }
    ~CoinScene() { MC::RemoveInstance(); }
    CoinScene(const CoinScene&) = delete;
    CoinScene& operator=(const CoinScene&) = delete;

    engine::Scene& GetScene() { return harness.GetScene(); }

    engine::Transform* Point(const std::string& name, engine::Vector3 at,
                             engine::Transform* parent = nullptr) {
        engine::GameObject* object = GetScene().CreateGameObject(name, parent);
        object->GetTransform().SetPosition(at);
        return object->transform();
    }
    // A component that only hosts routines.
    engine::Component* Holder() {
        return GetScene().CreateGameObject("Holder")->AddComponent<RecordingSender>();
    }

    // The coin's object is back, idle, in the pool.
    bool IsIdle(const CoinData& coin) const {
        engine::GameObject* object = coin.CoinSceneObject();
        const Pool* pool = pooler->FindPool(kCoinKind);
        return object != nullptr && pool != nullptr && pool->Contains(*object) && !object->ActiveSelf();
    }

    engine::SceneHarness harness;
    std::shared_ptr<PlayerDB> playerDB;
    GameEventSystem* hub = nullptr;
    ObjectPooler* pooler = nullptr;
};

}  // namespace magicshop::coins_test
