/*
 * Feeds hand-built pictures of the shop to a Planner and checks which goal comes back, without
 * running the game. Shop() gives the baseline Sight; a test changes its own copy and passes it to
 * Next. The first three tests make a new Planner for each case, so no goal carries over between
 * cases. The last one keeps a single Planner and moves sight.time forward, because what it checks
 * depends on what the planner remembers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "autopilot/Planner.h"

namespace {

using namespace magicshop::autopilot;

// A shop seen from the middle of the floor: a book station with 4 books, a book shelf with room,
// the trash can, coins at the cashbox and an open site.
Sight Shop() {
    // The ids 11, 21, 31 and 41 differ, so an expected place id names exactly one thing in this
    // picture. The wallet is not set here; cases that turn on money set it themselves.
    Sight s;
    s.time = 10;
    s.hasPlayer = true;
    s.player = {0, 0, 0};
    s.carryCapacity = 5;
    s.outputs.push_back({11, {-4, 0, 0}, {"Book"}, 4, 10, false});
    s.shelves.push_back({21, {4, 0, 0}, {"Book"}, 2, 10, false});
    // The trash can sits in the same list as the shelves, so clearing the list in the last case of
    // the first test removes it as well.
    s.shelves.push_back({31, {0, 0, -5}, {}, 0, 0, true});
    s.coins = SeenCoins{{0, 0, 5}, 3};
    s.site = SeenSite{41, {6, 0, 6}, 20};
    return s;
}

TEST(PlannerTest, ChoosesWhatAGoodPlayerDoesNext) {
    struct Case {
        const char* name;
        std::function<void(Sight&)> change;
        GoalKind expected;
        int place;
    };
    // Each change leaves rival goals in place unless it removes them, so a row also shows which
    // goal wins over which.
    const Case cases[] = {
        {"empty hands, goods waiting: fetch them", [](Sight&) {}, GoalKind::PickUp, 11},
        {"carrying books: onto the book shelf",
         [](Sight& s) {
             // The amount per kind and the total are separate fields, so a change to one must be
             // matched in the other.
             s.carried["Book"] = 3;
             s.carriedTotal = 3;
         },
         GoalKind::Stock, 21},
        {"customers queue: serve them first",
         [](Sight& s) {
             s.carried["Book"] = 3;
             s.carriedTotal = 3;
             // The books still fit on the shelf here (2 + 3 of 10), so this row shows that serving
             // comes before stocking.
             s.counters.push_back({{2, 0, 2}, 2});
         },
         GoalKind::Serve, -4},
        {"wallet short of the site: collect the coins",
         [](Sight& s) {
             // The site misses 20 and the wallet holds 5. Clearing the outputs takes away the
             // pick-up goal, which would otherwise be a candidate.
             s.wallet = 5;
             s.outputs.clear();
         },
         GoalKind::CollectCoins, -3},
        {"wallet enough, few coins lying: pay the site",
         [](Sight& s) {
             s.wallet = 30;
             s.outputs.clear();
         },
         GoalKind::PaySite, 41},
        {"tutorial arrow shown: follow it",
         [](Sight& s) {
             s.tutorialRunning = true;
             s.arrowShown = true;
             s.arrowTarget = {-2, 0, 3};
         },
         GoalKind::FollowArrow, -1},
        {"full backpack nothing takes: the trash",
         [](Sight& s) {
             // Five potions fill the carry capacity of 5, and the one shelf takes only books, so
             // nothing but the trash is left.
             s.carried["Potion"] = 5;
             s.carriedTotal = 5;
         },
         GoalKind::Trash, 31},
        {"shelf full: do not fetch more books",
         [](Sight& s) {
             // With the shelf at 10 of 10 and neither coins nor a site, no useful goal remains,
             // although the station still has 4 books.
             s.shelves[0].count = 10;
             s.coins.reset();
             s.site.reset();
         },
         GoalKind::Wait, 0},
        {"no shelf built yet: carry the goods anyway",
         [](Sight& s) { s.shelves.clear(); },
         GoalKind::PickUp, 11},
    };
    for (const Case& c : cases) {
        Sight sight = Shop();
        c.change(sight);
        Planner planner;
        const Goal& goal = planner.Next(sight);
        EXPECT_EQ(goal.kind, c.expected) << c.name << ": got " << GoalName(goal.kind) << " (" << goal.reason << ")";
        EXPECT_EQ(goal.placeId, c.place) << c.name;
    }
}

TEST(PlannerTest, InTheShopBuysWhatPaysBackAndPressesItsCard) {
    struct Case {
        const char* name;
        SeenShopItem::State state;
        int cost;
        int wallet;
        bool siteOpen;
        bool buys;
    };
    // In the second row 60 - 30 leaves 30, more than the 20 the site misses, and still nothing may
    // be bought: affording both is not enough. The advertisement row buys with an empty wallet, so
    // its state counts, not its cost of 500.
    const Case cases[] = {
        {"cheap beside the site's need", SeenShopItem::State::Buyable, 10, 60, true, true},
        {"would delay the site", SeenShopItem::State::Buyable, 30, 60, true, false},
        {"no site left to save for", SeenShopItem::State::Buyable, 50, 60, false, true},
        {"an advertisement costs no coins", SeenShopItem::State::Ad, 500, 0, true, true},
        {"too dear", SeenShopItem::State::TooDear, 100, 60, false, false},
        {"maxed out", SeenShopItem::State::Max, 0, 60, false, false},
    };
    for (const Case& c : cases) {
        Sight sight = Shop();
        sight.outputs.clear();
        sight.coins.reset();
        sight.wallet = c.wallet;
        if (c.siteOpen)
            sight.site->missingCoins = 20;
        else
            sight.site.reset();
        sight.shopOpen = true;
        sight.shopItems.push_back({"Speed", c.state, c.cost, 1, {100, 200}});
        Planner planner;
        const Goal& goal = planner.Next(sight);
        EXPECT_EQ(goal.kind == GoalKind::Buy, c.buys) << c.name << ": got " << GoalName(goal.kind);
        // The optional is asserted before it is read; the point must be the one given for the
        // card.
        if (c.buys) {
            ASSERT_TRUE(goal.press.has_value()) << c.name;
            EXPECT_FLOAT_EQ(goal.press->x, 100);
            EXPECT_FLOAT_EQ(goal.press->y, 200);
        }
    }
}

// Done in the shop, the player closes its view by its close control instead of playing on under it;
// while the view shows no close control (the upgrade step hides it) there is nothing to press.
TEST(PlannerTest, InTheShopWithNothingToBuyPressesTheCloseControl) {
    // Goods, coins and the site stay in the picture, so closing has to win over them. Without the
    // control only CloseShop is ruled out; which goal comes instead is left open.
    for (const bool closeShown : {true, false}) {
        Sight sight = Shop();
        sight.shopOpen = true;
        sight.wallet = 0;
        sight.shopItems.push_back({"Speed", SeenShopItem::State::TooDear, 100, 1, {100, 200}});
        if (closeShown) sight.shopClose = engine::Vector2{500, 40};
        Planner planner;
        const Goal& goal = planner.Next(sight);
        EXPECT_EQ(goal.kind == GoalKind::CloseShop, closeShown) << "got " << GoalName(goal.kind);
        if (closeShown) {
            ASSERT_TRUE(goal.press.has_value());
            EXPECT_FLOAT_EQ(goal.press->x, 500);
            EXPECT_FLOAT_EQ(goal.press->y, 40);
        }
    }
}

TEST(PlannerTest, KeepsAGoalUnderWayAndLeavesAPlaceThatGivesNothing) {
    Planner planner({.patience = 1.5, .shunSeconds = 8});
    Sight sight = Shop();
    // Only the stations should compete, so that a change of place can come only from the planner
    // giving up.
    sight.coins.reset();
    sight.site.reset();
    ASSERT_EQ(planner.Next(sight).kind, GoalKind::PickUp);
    // Still walking: a second station with more goods does not pull it away.
    sight.outputs.push_back({12, {-4, 0, 4}, {"Book"}, 9, 10, false});
    sight.time = 11;
    EXPECT_EQ(planner.Next(sight).placeId, 11);
    // Standing at the station while nothing moves: after its patience it gives up on it.
    planner.SetArrived(true);
    // At 11.5 at most half a second has passed since the arrival was reported, within the patience
    // of 1.5, so station 11 is kept.
    sight.time = 11.5;
    EXPECT_EQ(planner.Next(sight).placeId, 11);
    // From 11.5 to 13.2 is 1.7 s, past the patience even if counted from the previous call.
    // Station 11 still shows goods, so only shunning it explains the switch to 12.
    sight.time = 13.2;
    const Goal& next = planner.Next(sight);
    EXPECT_EQ(next.kind, GoalKind::PickUp);
    EXPECT_EQ(next.placeId, 12);
}

}  // namespace
