#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Report.h"
#include "app/WalletCurve.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
}

namespace magicshop {
class LocalDB;
class PlayerDB;
class Npc;
class NpcManager;
class CashboxLogic;
}  // namespace magicshop

namespace magicshop::app {

// Gathers the figures a designer asks of a run by listening to what the game already announces:
// the event hub's tutorial and building completions, the wallet's changes, the zones' arrivals
// and departures (items made at the stations, taken from shelves, thrown away), the upgrade
// controller's level changes, the customer manager's spawns and the cashbox's finished boxes,
// and the player's stick. It changes nothing in the game.
class RunObserver {
public:
    explicit RunObserver(engine::Scene& scene);
    ~RunObserver();
    RunObserver(const RunObserver&) = delete;
    RunObserver& operator=(const RunObserver&) = delete;

    // After every frame: attaches to the saved records once the start sequence made them, keeps
    // the wallet's curve and the player's idle time.
    void AfterFrame();
    // Every station of a non-empty build queue is built.
    bool QueueComplete() const;
    // Writes the figures into the report.
    void Fill(RunReport& report) const;

private:
    struct Subscription;
    void AttachRecords();
    double Now() const;
    std::string KindOf(void* zone) const;

    engine::Scene& scene_;
    std::vector<std::unique_ptr<Subscription>> subscriptions_;
    engine::Ref<LocalDB> localDb_;
    std::weak_ptr<PlayerDB> attached_;
    std::unique_ptr<Subscription> wallet_;
    int lastWallet_ = 0;
    std::map<int, int> upgradeLevels_;
    double lastActivity_ = 0;
    WalletCurve walletCurve_;
    RunFigures figures_;
    void CountQueue(RunFigures& figures) const;
    void FollowCustomers(NpcManager& manager, CashboxLogic& cashbox);
    void Served(CashboxLogic& cashbox);

    // A customer in the shop and the game time it came through the portal.
    struct Visit {
        engine::Ref<Npc> customer;
        double spawned = 0;
    };
    std::vector<Visit> visits_;
    // The wallet's latest change was a payment no purchase has claimed yet.
    bool unclaimedSpend_ = false;
};

}  // namespace magicshop::app
