#include "app/RunObserver.h"

#include <algorithm>

#include "engine/input/Joystick.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/LocalDB.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/Npc.h"
#include "game/customers/NpcManager.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/Player.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/player/StorageSenderInteractZone.h"
#include "game/player/TrashcanStorageZone.h"
#include "game/production/BuildingController.h"
#include "game/production/BuildingQueueManager.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"
#include "kit/resources/IBaseResource.h"
#include "kit/zones/ResourcesZone.h"

namespace magicshop::app {
namespace {

// The player counts as idle once it has stood still with nothing moving to or from it this long.
constexpr double kIdleAfter = 1;

// The kind a zone holds: its newest item's, else the first it accepts.
std::string ZoneKind(ResourcesZone& zone) {
    if (auto items = zone.ContainedObjects(); items && !items->empty()) {
        if (IBaseResource* last = items->back().Get()) return last->Type().Value();
    }
    if (auto accepted = zone.GetAcceptedMatchers(); accepted && !accepted->empty()) return accepted->front().Value();
    return "unknown";
}

}  // namespace

bool StoppedEarning(const RunFigures& figures, double gameSeconds, double window) {
    if (figures.queueBuilt >= figures.queueLength) return false;
    const double last = figures.lastCoinEarned.value_or(0);
    return gameSeconds - last > window;
}

// One subscription, undone when the observer goes while its owner is still alive.
struct RunObserver::Subscription {
    explicit Subscription(std::function<void()> u) : undo(std::move(u)) {}
    ~Subscription() {
        if (undo) undo();
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    std::function<void()> undo;
};

RunObserver::RunObserver(engine::Scene& scene) : scene_(scene) {
    auto add = [this](std::function<void()> undo) {
        subscriptions_.push_back(std::make_unique<Subscription>(std::move(undo)));
    };
    // Zones standing in the level, hidden ones included (stations appear as they are built).
    auto follow = [&](engine::Component& owner, engine::Event<>& event, std::map<std::string, int>& counts,
                      ResourcesZone& zone) {
        engine::Ref<engine::Component> alive(&owner);
        ResourcesZone* z = &zone;
        engine::EventToken token = event.Subscribe(std::function<void()>([&counts, z] { ++counts[ZoneKind(*z)]; }));
        add([alive, &event, token] {
            if (alive) event.Unsubscribe(token);
        });
    };
    for (auto* output : scene.FindObjectsOfType<StorageSenderInteractZone>(true)) {
        if (BaseStorageZone* zone = output->storageZone.Get()) {
            if (dynamic_cast<BackpackStorageZone*>(zone) != nullptr) continue;
            follow(*zone, zone->ReceivedCallback(), figures_.produced, *zone);
        }
    }
    for (auto* shelf : scene.FindObjectsOfType<StorageReceiverInteractZone>(true)) {
        ImmutableStorageZone* zone = shelf->storageZone.Get();
        if (zone == nullptr) continue;
        if (dynamic_cast<TrashcanStorageZone*>(zone) != nullptr)
            follow(*zone, zone->ReceivedCallback(), figures_.trashed, *zone);
        else
            follow(*zone, zone->SentCallback(), figures_.sold, *zone);
    }
    if (auto* hub = scene.FindObjectOfType<GameEventSystem>(true)) {
        engine::Ref<engine::Component> alive(hub);
        auto step = hub->TutorialPartCompleteCallback.Subscribe(
            std::function<void(int, const std::string&)>([this](int index, const std::string& name) {
                figures_.tutorialSteps.push_back({std::to_string(index) + " " + name, Now()});
            }));
        auto done = hub->TutorialCompleteCallback.Subscribe(
            std::function<void()>([this] { figures_.tutorialCompleted = Now(); }));
        auto built = hub->BuiltCompletedCallback.Subscribe(std::function<void(const std::string&)>(
            [this](const std::string& name) { figures_.buildings.push_back({name, Now()}); }));
        add([alive, hub, step, done, built] {
            if (!alive) return;
            hub->TutorialPartCompleteCallback.Unsubscribe(step);
            hub->TutorialCompleteCallback.Unsubscribe(done);
            hub->BuiltCompletedCallback.Unsubscribe(built);
        });
    }
    if (auto* upgrades = scene.FindObjectOfType<UpgradeController>(true)) {
        engine::Ref<engine::Component> alive(upgrades);
        auto token = upgrades->UpgradeDataUpdated.Subscribe(std::function<void(UpgradeData*)>([this](UpgradeData* data) {
            if (data == nullptr) return;
            const int id = data->InstanceId();
            auto record = scene_.FindObjectOfType<LocalDB>(true);
            int level = 0;
            if (record && record->GetProjectData().upgradeDb) {
                if (const int* saved = record->GetProjectData().upgradeDb->upgradeLvls.Find(id)) level = *saved;
            }
            auto known = upgradeLevels_.find(id);
            const bool bought = known != upgradeLevels_.end() && level > known->second;
            upgradeLevels_[id] = level;
            if (!bought) return;
            // A purchase with coins takes them from the wallet just before it raises the level; a
            // level an advertisement paid for comes with no payment of its own.
            const std::string name = data->Name().empty() ? "upgrade " + std::to_string(id) : data->Name();
            figures_.upgrades.push_back({name, level, unclaimedSpend_ ? "coins" : "advertisement", Now()});
            unclaimedSpend_ = false;
        }));
        add([alive, upgrades, token] {
            if (alive) upgrades->UpgradeDataUpdated.Unsubscribe(token);
        });
    }
    auto* customers = scene.FindObjectOfType<NpcManager>(true);
    auto* cashbox = scene.FindObjectOfType<CashboxLogic>(true);
    if (customers != nullptr && cashbox != nullptr) FollowCustomers(*customers, *cashbox);
}

void RunObserver::FollowCustomers(NpcManager& manager, CashboxLogic& cashbox) {
    figures_.customersServed = 0;
    engine::Ref<engine::Component> managerAlive(&manager);
    engine::Ref<engine::Component> cashboxAlive(&cashbox);
    NpcManager* m = &manager;
    CashboxLogic* c = &cashbox;
    // The manager raises its event right after adding the customer to its list.
    auto spawned = manager.SpawnNpcCallback.Subscribe(std::function<void()>([this, m] {
        if (m->Npcs().empty()) return;
        engine::Ref<Npc> customer = m->Npcs().back();
        if (customer.Get() == nullptr) return;
        // A pooled customer comes back as a new visit.
        std::erase_if(visits_, [&](const Visit& v) { return v.customer.Get() == customer.Get(); });
        visits_.push_back({customer, Now()});
    }));
    auto boxed = cashbox.CompleteBoxingCallback.Subscribe(
        std::function<void(engine::Ref<IBaseResource>)>([this, c](engine::Ref<IBaseResource>) { Served(*c); }));
    subscriptions_.push_back(std::make_unique<Subscription>([managerAlive, m, spawned] {
        if (managerAlive) m->SpawnNpcCallback.Unsubscribe(spawned);
    }));
    subscriptions_.push_back(std::make_unique<Subscription>([cashboxAlive, c, boxed] {
        if (cashboxAlive) c->CompleteBoxingCallback.Unsubscribe(boxed);
    }));
}

// The cashbox serves only the head of its queue, who stands on the first queue point while its
// box is packed: of the customers not yet served, the one nearest that point is the one served.
void RunObserver::Served(CashboxLogic& cashbox) {
    std::erase_if(visits_, [](const Visit& v) { return v.customer.Get() == nullptr; });
    if (visits_.empty()) return;
    engine::Vector3 head = cashbox.GetTransform().Position();
    if (!cashbox.Points().empty()) {
        if (engine::Transform* first = cashbox.Points().front().Get()) head = first->Position();
    }
    auto nearest = visits_.end();
    float best = 0;
    for (auto it = visits_.begin(); it != visits_.end(); ++it) {
        const engine::Vector3 at = it->customer.Get()->GetTransform().Position();
        const float dx = at.x - head.x, dz = at.z - head.z;
        const float d = dx * dx + dz * dz;
        if (nearest == visits_.end() || d < best) {
            nearest = it;
            best = d;
        }
    }
    const double wait = Now() - nearest->spawned;
    visits_.erase(nearest);
    figures_.customersServed = figures_.customersServed.value_or(0) + 1;
    figures_.longestCustomerWait = std::max(figures_.longestCustomerWait.value_or(0), wait);
}

RunObserver::~RunObserver() {
    wallet_.reset();
}

double RunObserver::Now() const {
    return scene_.GetTime().time;
}

void RunObserver::AttachRecords() {
    LocalDB* db = localDb_.Get();
    if (db == nullptr) {
        db = scene_.FindObjectOfType<LocalDB>(true);
        if (db == nullptr) return;
        localDb_.Reset(db);
    }
    std::shared_ptr<PlayerDB> player = db->GetProjectData().playerDb;
    // The start sequence makes the records, and may make them again (a saved game read after the
    // defaults): follow the one in use.
    if (!player || player == attached_.lock()) return;
    wallet_.reset();
    attached_ = player;
    lastWallet_ = player->coins.Value();
    auto token = player->coins.DataChanged.Subscribe(std::function<void(int)>([this](int wallet) {
        const int change = wallet - lastWallet_;
        lastWallet_ = wallet;
        lastActivity_ = Now();
        if (change > 0) {
            figures_.coinsEarned += change;
            figures_.lastCoinEarned = Now();
        } else if (change < 0) {
            figures_.coinsSpent -= change;
        }
        unclaimedSpend_ = change < 0;
    }));
    auto carried = player->storedResourceAmounts.ItemChangedCallback.Subscribe(
        std::function<void(ResourceType)>([this](ResourceType) { lastActivity_ = Now(); }));
    wallet_ = std::make_unique<Subscription>([player, token, carried] {
        player->coins.DataChanged.Unsubscribe(token);
        player->storedResourceAmounts.ItemChangedCallback.Unsubscribe(carried);
    });
}

void RunObserver::AfterFrame() {
    AttachRecords();
    // A payment is claimed by a purchase on its own frame or not at all.
    unclaimedSpend_ = false;
    const double now = Now();
    if (auto* joystick = scene_.FindObjectOfType<engine::Joystick>()) {
        if (joystick->isJoystickActive()) lastActivity_ = now;
    }
    if (now - lastActivity_ > kIdleAfter) figures_.idleSeconds += scene_.GetTime().deltaTime;
    walletCurve_.Offer({now, lastWallet_, figures_.coinsEarned, figures_.coinsSpent,
                        static_cast<int>(figures_.buildings.size())});
}

void RunObserver::Fill(RunReport& report) const {
    report.figures = figures_;
    RunFigures& f = report.figures;
    f.samples = walletCurve_.Points();
    f.samples.push_back({Now(), lastWallet_, f.coinsEarned, f.coinsSpent, static_cast<int>(f.buildings.size())});
    CountQueue(f);
}

void RunObserver::CountQueue(RunFigures& f) const {
    auto* queue = scene_.FindObjectOfType<BuildingQueueManager>(true);
    if (queue == nullptr) return;
    f.queueLength = static_cast<int>(queue->controllersQueue.size());
    f.queueBuilt = 0;
    for (const auto& ref : queue->controllersQueue) {
        BuildingController* controller = ref.Get();
        if (controller != nullptr && controller->IsSetuped() && controller->GetBuildingZone() == nullptr)
            ++f.queueBuilt;
    }
}

bool RunObserver::QueueComplete() const {
    // Only a run that built something ends at its last building: a queue complete from the start
    // (a saved game, or a level without sites) is played for the whole time asked.
    if (figures_.buildings.empty()) return false;
    RunFigures f;
    CountQueue(f);
    return f.queueLength > 0 && f.queueBuilt >= f.queueLength;
}

}  // namespace magicshop::app
