#include "autopilot/Planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autopilot/FlatDistance.h"

namespace magicshop::autopilot {
namespace {

// The arrow's pseudo place, shunned like a station when following it leads nowhere.
constexpr int kArrowPlace = -1;
constexpr int kShopPlace = -2;
constexpr int kCoinsPlace = -3;
constexpr int kCounterPlace = -4;
// Give up any goal that takes longer than this, whatever the reason.
constexpr double kLongestGoal = 30;

bool Takes(const SeenStock& shelf, const std::string& kind) {
    return std::find(shelf.kinds.begin(), shelf.kinds.end(), kind) != shelf.kinds.end();
}

bool HasRoom(const SeenStock& stock) {
    return stock.capacity <= 0 || stock.count < stock.capacity;
}

// A shelf (not the trash) that takes `kind` and has room.
bool SomeShelfWants(const Sight& sight, const std::string& kind) {
    return std::any_of(sight.shelves.begin(), sight.shelves.end(),
                       [&](const SeenStock& s) { return !s.trash && HasRoom(s) && Takes(s, kind); });
}

bool CarriesFor(const Sight& sight, const SeenStock& shelf) {
    for (const auto& [kind, count] : sight.carried)
        if (count > 0 && Takes(shelf, kind)) return true;
    return false;
}

bool BackpackFull(const Sight& sight) {
    return sight.carryCapacity > 0 && sight.carriedTotal >= sight.carryCapacity;
}

const SeenStock* Find(const std::vector<SeenStock>& places, int id) {
    for (const SeenStock& s : places)
        if (s.id == id) return &s;
    return nullptr;
}

Goal At(GoalKind kind, int id, engine::Vector3 place, std::string reason) {
    Goal goal;
    goal.kind = kind;
    goal.placeId = id;
    goal.place = place;
    goal.reason = std::move(reason);
    return goal;
}

}  // namespace

const char* GoalName(GoalKind kind) {
    switch (kind) {
        case GoalKind::Wait:
            return "wait";
        case GoalKind::FollowArrow:
            return "follow arrow";
        case GoalKind::Stock:
            return "stock shelf";
        case GoalKind::PickUp:
            return "pick up";
        case GoalKind::Trash:
            return "trash";
        case GoalKind::CollectCoins:
            return "collect coins";
        case GoalKind::Serve:
            return "serve";
        case GoalKind::PaySite:
            return "pay site";
        case GoalKind::VisitShop:
            return "visit shop";
        case GoalKind::Buy:
            return "buy";
        case GoalKind::CloseShop:
            return "close shop";
    }
    return "?";
}

Planner::Planner() : Planner(Settings{}) {}
Planner::Planner(Settings settings) : settings_(settings) {}

long Planner::Progress(const Sight& sight) {
    long figure = sight.wallet * 7919L + sight.carriedTotal * 104729L;
    if (sight.site) figure += sight.site->missingCoins * 31L + sight.site->id;
    if (sight.coins) figure += sight.coins->count * 131L;
    for (const SeenStock& s : sight.shelves) figure += s.count * (s.id % 97 + 3);
    for (const SeenStock& s : sight.outputs) figure += s.count * (s.id % 89 + 5);
    for (const SeenCounter& c : sight.counters) figure += c.waiting * 17L;
    return figure;
}

bool Planner::Shunned(int placeId, double time) const {
    auto it = shunnedUntil_.find(placeId);
    return it != shunnedUntil_.end() && time < it->second;
}

void Planner::GiveUp(double time) {
    if (!hasGoal_) return;
    if (goal_.kind != GoalKind::Wait) shunnedUntil_[goal_.placeId] = time + settings_.shunSeconds;
    hasGoal_ = false;
}

Goal Planner::Choose(const Sight& sight) const {
    const double now = sight.time;
    if (!sight.hasPlayer) return At(GoalKind::Wait, 0, {}, "no player");

    // In the shop: buy what pays back, else close the view.
    if (sight.shopOpen && now - lastPress_ > 0.5) {
        const int budget = sight.wallet - (sight.site ? sight.site->missingCoins : 0);
        for (const SeenShopItem& item : sight.shopItems) {
            const bool free = item.state == SeenShopItem::State::Ad;
            const bool worth = item.state == SeenShopItem::State::Buyable &&
                               (!sight.site || item.cost <= settings_.upgradeShare * std::max(0, budget));
            if (!free && !worth) continue;
            Goal goal = At(GoalKind::Buy, kShopPlace, sight.player, free ? "ad upgrade " + item.name
                                                                          : "upgrade " + item.name);
            goal.press = item.button;
            return goal;
        }
        // Nothing worth buying: close the view, as a person would, rather than play on under it.
        if (sight.shopClose) {
            Goal goal = At(GoalKind::CloseShop, kShopPlace, sight.player, "close the shop");
            goal.press = sight.shopClose;
            return goal;
        }
    }

    // Customers waiting at the cashbox: their coins are the shop's only income.
    for (const SeenCounter& counter : sight.counters)
        if (counter.waiting > 0 && !Shunned(kCounterPlace, now))
            return At(GoalKind::Serve, kCounterPlace, counter.position, "customers waiting");

    // Items in the backpack that a shelf wants: the nearest such shelf.
    const SeenStock* shelf = nullptr;
    for (const SeenStock& s : sight.shelves) {
        if (s.trash || !HasRoom(s) || Shunned(s.id, now) || !CarriesFor(sight, s)) continue;
        if (shelf == nullptr || FlatDistance(s.position, sight.player) < FlatDistance(shelf->position, sight.player))
            shelf = &s;
    }

    // The tutorial's arrow, while the tutorial runs.
    if (sight.tutorialRunning && sight.arrowShown && !Shunned(kArrowPlace, now))
        return At(GoalKind::FollowArrow, kArrowPlace, sight.arrowTarget,
                  "tutorial step " + std::to_string(sight.tutorialStep));

    if (shelf != nullptr) return At(GoalKind::Stock, shelf->id, shelf->position, "carrying what it wants");

    // The open site once the wallet covers it; the coins at the cashbox once they finish it or
    // make a handful (coins lying there are safe, goods on the shelves are what earns).
    const int missing = sight.site ? sight.site->missingCoins : 0;
    const bool siteWanted = sight.site && !Shunned(sight.site->id, now);
    if (siteWanted && sight.wallet > 0 && sight.wallet >= missing)
        return At(GoalKind::PaySite, sight.site->id, sight.site->position, "the wallet covers the site");
    const bool coinsLying = sight.coins && sight.coins->count > 0 && !Shunned(kCoinsPlace, now);
    if (coinsLying && (sight.wallet + sight.coins->count >= missing || sight.coins->count >= 10))
        return At(GoalKind::CollectCoins, kCoinsPlace, sight.coins->position, "coins at the cashbox");

    // The shop now and then, when the wallet holds what the cheapest card asked last time.
    if (sight.shopEntrance && sight.wallet > 0 && sight.wallet >= cheapestUpgrade_ &&
        now - lastShopVisit_ > settings_.shopEvery && !Shunned(kShopPlace, now))
        return At(GoalKind::VisitShop, kShopPlace, *sight.shopEntrance, "shop");

    // Room in the backpack and a station with goods a shelf wants (any goods before there are
    // shelves: the first steps of a shop carry them to the site of the first shelf).
    if (!BackpackFull(sight)) {
        const bool anyShelf = std::any_of(sight.shelves.begin(), sight.shelves.end(),
                                          [](const SeenStock& s) { return !s.trash; });
        const SeenStock* output = nullptr;
        for (const SeenStock& o : sight.outputs) {
            if (o.count <= 0 || Shunned(o.id, now)) continue;
            bool wanted = !anyShelf;
            for (const std::string& kind : o.kinds) wanted = wanted || SomeShelfWants(sight, kind);
            if (!wanted) continue;
            if (output == nullptr || o.count > output->count ||
                (o.count == output->count &&
                 FlatDistance(o.position, sight.player) < FlatDistance(output->position, sight.player)))
                output = &o;
        }
        if (output != nullptr) return At(GoalKind::PickUp, output->id, output->position, "goods to carry");
    }

    // A full backpack of things no shelf takes: into the trash.
    if (BackpackFull(sight) && shelf == nullptr) {
        for (const SeenStock& s : sight.shelves)
            if (s.trash && !Shunned(s.id, now)) return At(GoalKind::Trash, s.id, s.position, "nothing takes these");
    }
    // Nothing better: gather what coins there are and pay what the wallet holds.
    if (coinsLying) return At(GoalKind::CollectCoins, kCoinsPlace, sight.coins->position, "coins at the cashbox");
    if (siteWanted && sight.wallet > 0)
        return At(GoalKind::PaySite, sight.site->id, sight.site->position, "part of the site");
    // Waiting for the stations: at the counter, where the next customer will want serving.
    for (const SeenCounter& counter : sight.counters)
        if (!Shunned(kCounterPlace, now) && FlatDistance(counter.position, sight.player) > settings_.arrivalRadius)
            return At(GoalKind::Serve, kCounterPlace, counter.position, "waiting at the counter");
    return At(GoalKind::Wait, 0, sight.player, "nothing to do");
}

bool Planner::Finished(const Sight& sight) {
    const double now = sight.time;
    if (now - goalStart_ > kLongestGoal) {
        GiveUp(now);
        return true;
    }
    if (arrived_ && now - lastChange_ > settings_.patience && goal_.kind != GoalKind::Wait) {
        GiveUp(now);
        return true;
    }
    switch (goal_.kind) {
        case GoalKind::Wait:
            return now - goalStart_ > 0.5;
        case GoalKind::Buy:
        case GoalKind::CloseShop:
            return true;
        case GoalKind::FollowArrow:
            return !sight.arrowShown || FlatDistance(sight.arrowTarget, goal_.place) > 0.5f;
        case GoalKind::Stock: {
            const SeenStock* s = Find(sight.shelves, goal_.placeId);
            return s == nullptr || !HasRoom(*s) || !CarriesFor(sight, *s);
        }
        case GoalKind::PickUp: {
            const SeenStock* o = Find(sight.outputs, goal_.placeId);
            return o == nullptr || BackpackFull(sight) || (arrived_ && o->count == 0);
        }
        case GoalKind::Trash:
            return sight.carriedTotal == 0;
        case GoalKind::CollectCoins:
            return !sight.coins || sight.coins->count == 0;
        case GoalKind::Serve:
            // Waiting at the counter ends as soon as there is something else to do.
            if (goal_.reason == "waiting at the counter") return arrived_ || Choose(sight).kind != GoalKind::Serve;
            return std::none_of(sight.counters.begin(), sight.counters.end(),
                                 [](const SeenCounter& c) { return c.waiting > 0; });
        case GoalKind::PaySite:
            return !sight.site || sight.site->id != goal_.placeId || sight.wallet == 0;
        case GoalKind::VisitShop:
            if (sight.shopOpen) lastShopVisit_ = now;
            return sight.shopOpen;
    }
    return true;
}

const Goal& Planner::Next(const Sight& sight) {
    const long progress = Progress(sight);
    if (progress != lastProgress_) {
        lastProgress_ = progress;
        lastChange_ = sight.time;
    }
    // Patience counts from the arrival: the walk there is not a wait.
    if (arrived_ && !arrivalSeen_) {
        arrivalSeen_ = true;
        lastChange_ = sight.time;
    }
    if (sight.shopOpen && goal_.kind == GoalKind::VisitShop) lastShopVisit_ = sight.time;
    if (sight.shopOpen) {
        // Remember what the cheapest card asks, to come back when the wallet holds it.
        int cheapest = std::numeric_limits<int>::max();
        for (const SeenShopItem& item : sight.shopItems)
            if (item.state == SeenShopItem::State::Buyable || item.state == SeenShopItem::State::TooDear)
                cheapest = std::min(cheapest, item.cost);
        cheapestUpgrade_ = cheapest == std::numeric_limits<int>::max() ? 0 : cheapest;
    }
    if (!hasGoal_ || Finished(sight)) {
        if (hasGoal_ && goal_.kind == GoalKind::VisitShop && !sight.shopOpen)
            lastShopVisit_ = sight.time;  // the shop did not open: try again later
        goal_ = Choose(sight);
        if (goal_.kind == GoalKind::Buy || goal_.kind == GoalKind::CloseShop) lastPress_ = sight.time;
        hasGoal_ = true;
        ++goalNumber_;
        arrived_ = false;
        arrivalSeen_ = false;
        goalStart_ = sight.time;
        lastChange_ = sight.time;
    }
    return goal_;
}

}  // namespace magicshop::autopilot#include "autopilot/FlatDistance.h"

