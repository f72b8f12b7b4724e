#pragma once
#include <map>

#include "autopilot/Goal.h"
#include "autopilot/Sight.h"

namespace magicshop::autopilot {

// Chooses the next goal from what the player sees, and keeps it until it is done, so the player
// does not dither between two stations. Priorities, as a good player plays an idle shop:
// customers waiting at the cashbox are served first (coins come only from them), shelves are kept
// stocked with what the stations make, coins are collected and paid into the open site, and the
// shop is visited now and then to buy upgrades that pay back soon. While the tutorial runs, its
// arrow wins over everything else that is not already under way.
//
// A goal is done when its purpose is met (the backpack emptied onto the shelf, the wallet spent)
// or when, standing at its place, nothing has changed for a while (the station is empty, the
// site refuses coins): the planner then moves on and leaves that place alone for some seconds.
class Planner {
public:
    struct Settings {
        double patience = 1.5;          // seconds standing without progress before giving up a goal
        double shunSeconds = 8;         // how long a place given up on is left alone
        double shopEvery = 45;          // seconds between visits to the shop
        double arrivalRadius = 0.6;     // metres from a place's centre that count as there
        // An upgrade is bought when its cost is at most this share of the wallet left once the open
        // site is paid, or when no site is open.
        double upgradeShare = 0.5;
    };

    Planner();
    explicit Planner(Settings settings);

    // The goal for this moment: the current one while it is under way, else a new one.
    const Goal& Next(const Sight& sight);
    const Goal& Current() const { return goal_; }
    // Counts the goals chosen so far (a goal chosen twice in a row counts twice).
    long GoalNumber() const { return goalNumber_; }

    // Whether the player stands where the current goal is done (the steering tells).
    void SetArrived(bool arrived) { arrived_ = arrived; }
    // The steering could not reach the current goal's place.
    void GiveUp(double time);

private:
    Goal Choose(const Sight& sight) const;
    bool Finished(const Sight& sight);
    bool Shunned(int placeId, double time) const;
    // A figure that changes whenever anything moves between the player and a place.
    static long Progress(const Sight& sight);

    Settings settings_;
    Goal goal_;
    bool hasGoal_ = false;
    long goalNumber_ = 0;
    bool arrived_ = false;
    bool arrivalSeen_ = false;
    double goalStart_ = 0;
    double lastChange_ = 0;
    long lastProgress_ = 0;
    double lastShopVisit_ = -1e9;
    double lastPress_ = -1e9;
    int cheapestUpgrade_ = 0;
    std::map<int, double> shunnedUntil_;
};

}  // namespace magicshop::autopilot
