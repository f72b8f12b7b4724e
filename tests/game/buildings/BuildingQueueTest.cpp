/*
 * Checks how stations are paid for and opened in turn, from the queue down to a single landing
 * coin. The queue sets up the first unpaid station, whose site then takes coins: the saved amount
 * drops when a coin is handed over, the label when it lands. The last landing removes the site and
 * starts the station growing, and the end of that growth opens the next site. Queue tests that
 * open sites call Init and then SetupBuildingsInQueue, while single-station tests call Setup
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/coins/PlayerCoinAggregator.h"
#include "tests/game/buildings/BuildingFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::buildings_test;

namespace {

int InitedLines(const LogCapture& log, const BuildingController& controller) {
    // The line carries the station's instance id, so the count tells how often this one station
    // was initialised, whatever the others logged.
    return static_cast<int>(log.Count(LogLevel::Log, std::to_string(controller.InstanceId()) + " inited"));
}

}  // namespace

TEST(BuildingQueue, AFreshGameOpensOnlyTheFirstSiteShowingTheDefaultCost) {
    BuildingScene s;
    BuildingController* first = s.Station("Shelf", 5);
    BuildingController* second = s.Station("Fireplace", 8);
    BuildingController* third = s.Station("Cashbox", 12);
    s.queue->Init();
    s.queue->SetupBuildingsInQueue();

    ASSERT_NE(first->GetBuildingZone(), nullptr);
    // The record was empty, so setup took the default cost of 5, saved it and put it on the label.
    EXPECT_EQ(BuildingScene::Label(*first), "5");
    EXPECT_EQ(s.Saved(*first), 5);
    EXPECT_EQ(first->GetBuildingZone()->transform()->Parent(), first->transform());
    EXPECT_EQ(s.queue->CurrentControllerInQueue(), first);
    for (BuildingController* c : {first, second, third})
        EXPECT_FALSE(BuildingScene::LogicObject(*c).ActiveSelf()) << c->GetGameObject().Name();
    // Waiting stations have their logic hidden like the first one, yet are not set up: hiding must
    // not depend on a station's own setup.
    for (BuildingController* c : {second, third}) {
        EXPECT_EQ(c->GetBuildingZone(), nullptr);
        EXPECT_FALSE(c->IsSetuped());
    }
}

TEST(BuildingQueue, PaidStationsOfASavedGameAreBuiltAtOnceAndTheNextShowsItsSavedAmount) {
    BuildingScene s;
    std::vector<BuildingController*> stations;
    for (int i = 0; i < 5; ++i) stations.push_back(s.Station("Station" + std::to_string(i), 10));
    for (int i = 0; i < 3; ++i)
        s.levelDB->buildingsDataDictionary.Add(stations[i]->InstanceId(), i == 1 ? -2 : 0);
    // Below the default cost of 10, so a label of 7 can only come from the record. The fifth
    // station gets no record and has to stay closed behind this one.
    s.levelDB->buildingsDataDictionary.Add(stations[3]->InstanceId(), 7);
    s.queue->Init();
    s.queue->SetupBuildingsInQueue();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(BuildingScene::LogicObject(*stations[i]).ActiveSelf());
        EXPECT_EQ(BuildingScene::LogicObject(*stations[i]).GetTransform().LocalScale(), Vector3(1, 1, 1))
            << "no growing animation";
        EXPECT_EQ(stations[i]->GetBuildingZone(), nullptr);
        // Exactly one line per station: building at once must still initialise the logic, and must
        // not do it twice.
        EXPECT_EQ(InitedLines(s.harness.GetLog(), *stations[i]), 1);
    }
    ASSERT_NE(stations[3]->GetBuildingZone(), nullptr);
    EXPECT_EQ(BuildingScene::Label(*stations[3]), "7");
    EXPECT_FALSE(BuildingScene::LogicObject(*stations[3]).ActiveSelf());
    EXPECT_FALSE(stations[4]->IsSetuped());
    EXPECT_EQ(s.queue->CurrentControllerInQueue(), stations[3]);
    EXPECT_FALSE(s.camera->isFocusing) << "opening the first site at start turns no camera";
}

// Follows one station through its whole payment. Handlers record what they see at the moment they
// are called, because the order of events inside a single frame cannot be read from the state
// afterwards.
TEST(BuildingQueue, TheLastCoinBuildsTheStationAnnouncesItAndOpensTheNextSite) {
    BuildingScene s;
    BuildingController* first = s.Station("Shelf", 3);
    BuildingController* second = s.Station("Fireplace", 4);
    s.queue->Init();
    s.queue->SetupBuildingsInQueue();
    std::vector<std::string> announced;
    bool growingWhenAnnounced = false;
    s.hub->BuiltCompletedCallback.Subscribe(
        std::function<void(const std::string&)>([&](const std::string& name) {
            announced.push_back(name);
            // Evaluated inside the callback: by then the site must be gone and the logic visible,
            // so a listener to the hub finds the station already under way.
            growingWhenAnnounced =
                first->GetBuildingZone() == nullptr && BuildingScene::LogicObject(*first).ActiveSelf();
        }));
    std::vector<BuildingLogic*> built;
    first->BuiltCallback.Subscribe(
        std::function<void(BuildingLogic*)>([&](BuildingLogic* l) { built.push_back(l); }));

    BuildingZone* site = first->GetBuildingZone();
    ASSERT_NE(site, nullptr);
    // The raw pointer dangles once the last coin lands. The Ref notices the destruction and can
    // still be asked about it afterwards.
    Ref<BuildingZone> siteRef(site);
    std::vector<std::string> labels;
    std::vector<int> saved;
    // Subscribed after the site's own handlers: sees the label as each landing left it.
    Ref<Text> label(site->remainingCoinsText.Get());
    site->CoinReceiver()->ReceivedCallback().Subscribe(
        std::function<void()>([&] { labels.push_back(label ? label->GetText() : "gone"); }));
    CoinObjectCreator creator(coins_test::kCoinKind, s.Point("Wallet", {0, 0, -3}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(site->TryReceiveCoin(creator.CreateCoinObject(1)));
        // Checked before time moves on. With a cost of 3, the record reads 2, 1 and 0 right after
        // the three hand-overs, while each coin is still in the air.
        EXPECT_EQ(s.Saved(*first), 2 - i) << "the saved amount counts the coin once it is handed over";
        // Outlasts the 0.2 s flight, so the coin lands within this step. After the third coin only
        // about 0.05 s of the 0.5 s growth has passed, which is why the scale is still below 1
        // further down.
        s.harness.StepSeconds(0.25);
        if (i < 2) saved.push_back(s.Saved(*first));
    }
    // The last landing removes the site, label and all, in the same moment.
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "gone"}));
    EXPECT_EQ(saved, (std::vector<int>{2, 1}));
    EXPECT_EQ(s.Saved(*first), 0);
    EXPECT_EQ(announced, (std::vector<std::string>{"Shelf"}));
    EXPECT_TRUE(growingWhenAnnounced) << "the station is on its way before the hub announces it";
    EXPECT_EQ(first->GetBuildingZone(), nullptr);
    EXPECT_TRUE(siteRef.IsDead());

    // Growing: visible, not yet initialised, the next site still closed.
    GameObject& logic = BuildingScene::LogicObject(*first);
    EXPECT_TRUE(logic.ActiveSelf());
    EXPECT_LT(logic.GetTransform().LocalScale().x, 1.0f);
    // The built callback belongs to the end of the growth, not to the last payment; the hub's
    // announcement above came at its start.
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(second->GetBuildingZone(), nullptr);

    // Covers the roughly 0.45 s of growth that is left. Its end initialises the logic, raises the
    // built callback and opens the next site.
    s.harness.StepSeconds(0.6);
    EXPECT_EQ(logic.GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(built, (std::vector<BuildingLogic*>{first->GetBuildingLogic()}));
    EXPECT_EQ(InitedLines(s.harness.GetLog(), *first), 1);
    ASSERT_EQ(logic.GetTransform().ChildCount(), 1) << "the effect grows on the station";
    EXPECT_EQ(logic.GetTransform().GetChild(0)->GetGameObject().Name(), "BuiltVfx");
    ASSERT_NE(second->GetBuildingZone(), nullptr);
    EXPECT_EQ(BuildingScene::Label(*second), "4");
    EXPECT_EQ(s.queue->CurrentControllerInQueue(), second);
    EXPECT_TRUE(s.camera->isFocusing);
    EXPECT_EQ(s.camera->TargetCamera()->Follow(), second->transform());
}

// The second station is marked as paid only after the queue has started. Its record must therefore
// be read when its turn comes; a decision taken at the start would open a site for 5 coins.
TEST(BuildingQueue, AStationPaidMeanwhileIsSkippedWhenItsTurnComes) {
    BuildingScene s;
    BuildingController* first = s.Station("A", 1);
    BuildingController* second = s.Station("B", 5);
    BuildingController* third = s.Station("C", 6);
    s.queue->Init();
    s.queue->SetupBuildingsInQueue();
    s.levelDB->buildingsDataDictionary.Set(second->InstanceId(), 0);  // paid by a tutorial step, say

    CoinObjectCreator creator(coins_test::kCoinKind, s.Point("Wallet", {0, 0, -3}));
    ASSERT_TRUE(first->GetBuildingZone()->TryReceiveCoin(creator.CreateCoinObject(1)));
    // Long enough for the whole chain: 0.2 s of flight and 0.5 s of growth for the first station,
    // then the second is built at once and the third opens.
    s.harness.StepSeconds(1.0);

    EXPECT_EQ(InitedLines(s.harness.GetLog(), *second), 1);
    EXPECT_EQ(second->GetBuildingZone(), nullptr);
    ASSERT_NE(third->GetBuildingZone(), nullptr);
    EXPECT_EQ(s.queue->CurrentControllerInQueue(), third);
    EXPECT_EQ(s.camera->TargetCamera()->Follow(), second->transform()) << "the camera goes to the next entry";
}

// The lookup works on the queue's list alone, which Station has already filled, so neither Init
// nor a setup is needed.
TEST(BuildingQueue, NextControllerFollowsTheQueueOrder) {
    BuildingScene s;
    BuildingController* a = s.Station("A", 1);
    BuildingController* b = s.Station("B", 1);
    // Has the right component but was never appended to the queue, so it has no successor. The
    // last entry and a null pointer give null as well.
    BuildingController* outsider =
        s.GetScene().CreateGameObject("Outsider")->AddComponent<BuildingController>();
    struct Case {
        const BuildingController* given;
        const BuildingController* expected;
    };
    for (const Case& c : std::vector<Case>{{a, b}, {b, nullptr}, {outsider, nullptr}, {nullptr, nullptr}})
        EXPECT_EQ(s.queue->GetNextQueueBuildingController(c.given), c.expected);
}

TEST(BuildingController, SetupTwiceOpensOneSiteAndANewRecordTakesTheDefaultCost) {
    BuildingScene s;
    BuildingController* station = s.Station("Shelf", 9);
    EXPECT_FALSE(s.levelDB->buildingsDataDictionary.ContainsKey(station->InstanceId()));
    // Asking is not a pure read: for a station without a record it also stores the default cost,
    // as the next check shows.
    EXPECT_EQ(station->GetRemainingCoinsToBuild(), 9);
    EXPECT_EQ(s.Saved(*station), 9);
    station->Setup();
    station->Setup();
    s.harness.Step();
    EXPECT_EQ(station->transform()->ChildCount(), 2) << "the logic and one site";
    station->DisableBuildingLogic();  // set up: hiding no longer applies
    EXPECT_FALSE(BuildingScene::LogicObject(*station).ActiveSelf());
}

// With a cost of 0 the station counts as paid as soon as it is set up, so setup goes straight to
// building and finds no logic to build.
TEST(BuildingController, WithoutLogicAPaidStationRaisesNothing) {
    BuildingScene s;
    BuildingController* station = s.Station("Empty", 0);
    s.GetScene().DestroyImmediate(&BuildingScene::LogicObject(*station));
    int built = 0;
    station->BuiltCallback.Subscribe(std::function<void(BuildingLogic*)>([&](BuildingLogic*) { ++built; }));
    station->Setup();
    // Twice the growth time, so a callback raised late would be counted too.
    s.harness.StepSeconds(1.0);
    EXPECT_EQ(built, 0);
}

TEST(BuildingZone, ABodyCarryingASenderPaysFromItsFirstColliderInToItsLastOut) {
    BuildingScene s;
    BuildingController* station = s.Station("Shelf", 3);
    station->Setup();
    BuildingZone* site = station->GetBuildingZone();
    ASSERT_NE(site, nullptr);

    GameObject* body = s.GetScene().CreateGameObject("Player");
    // Far outside: from here even the larger sphere reaches only to x = -4.4.
    body->GetTransform().SetPosition({-5, 0, 0});
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    body->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* reach = s.GetScene().CreateGameObject("Reach", body->transform())->AddComponent<SphereCollider>();
    reach->SetRadius(0.6f);
    reach->SetTrigger(true);
    auto* sender = body->AddComponent<coins_test::RecordingSender>();
    using Call = coins_test::RecordingSender::Call;
    ICoinReceiever* receiver = site->CoinReceiver();

    s.harness.StepSeconds(0.1);
    body->GetTransform().SetPosition({0, 0, 0});
    s.harness.StepSeconds(0.1);
    // Both spheres have entered by now, yet there is a single start call.
    EXPECT_EQ(sender->calls, (std::vector<Call>{{"start", receiver}}));
    // The small sphere ends at -1.2, outside the pad, while the large one still reaches -0.9,
    // inside it. One collider has left and one remains, so no stop may be sent yet.
    body->GetTransform().SetPosition({-1.5f, 0, 0});  // only the reach still touches
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(sender->calls.size(), 1u);
    body->GetTransform().SetPosition({-5, 0, 0});
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(sender->calls, (std::vector<Call>{{"start", receiver}, {"stop", receiver}}));

    // Coins already in the air when the player leaves still land and count.
    CoinObjectCreator creator(coins_test::kCoinKind, s.Point("Wallet", {0, 0, -3}));
    body->GetTransform().SetPosition({0, 0, 0});
    s.harness.StepSeconds(0.1);
    ASSERT_TRUE(site->TryReceiveCoin(creator.CreateCoinObject(1)));
    body->GetTransform().SetPosition({-5, 0, 0});
    // Longer than the 0.2 s flight. Leaving ends the sending but does not call back the coin, so
    // the label goes from 3 to 2.
    s.harness.StepSeconds(0.3);
    EXPECT_EQ(sender->calls.back(), (Call{"stop", receiver}));
    EXPECT_EQ(BuildingScene::Label(*station), "2");
    EXPECT_EQ(s.Saved(*station), 2);
}

// Guards the rule that a coin never vanishes from the saved data and never counts twice, even
// while it is flying between player and site.
TEST(BuildingZone, AtEveryFrameOfAPaymentEachCoinIsSavedInTheWalletOrInTheSite) {
    BuildingScene s;
    BuildingController* station = s.Station("Shelf", 5);
    // Has to come before savedTotal is first used, because it writes the cost of 5 into the record
    // that the sum is taken from.
    station->Setup();
    ASSERT_NE(station->GetBuildingZone(), nullptr);
    s.playerDB->coins.SetValue(8);
    GameObject* player = s.GetScene().CreateGameObject("Player");
    player->GetTransform().SetPosition({-5, 0, 0});
    player->AddComponent<Rigidbody>()->SetKinematic(true);
    player->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* coins = player->AddComponent<PlayerCoinAggregator>();
    coins->coinAnchor = s.Point("CoinAnchor", {-5, 1, 0}, player->transform());
    coins->coinSenderConfig = coins_test::Cadence(0.1f, 0.0f, 0.1f);
    coins->coinRecieverConfig.jumpDuration = 0.3f;  // several coins in the air at once
    coins->requiredStayTime = 0;
    coins->Init();

    // Coins in the wallet plus coins already credited to the site. It starts as 8 + (5 - 5) and
    // ends as 3 + (5 - 0); after two hand-overs it is 6 + (5 - 3), again 8.
    auto savedTotal = [&] { return s.playerDB->coins.Value() + (5 - s.Saved(*station)); };
    s.harness.StepSeconds(0.2);
    player->GetTransform().SetPosition({0, 0, 0});  // onto the site, standing still
    int framesWithCoinsInTheAir = 0;
    // Ends when the site is gone, with the frame limit as a stop if the payment should stall.
    for (int frame = 0; frame < 150 && station->GetBuildingZone() != nullptr; ++frame) {
        s.harness.Step();
        // What a save at this moment would keep.
        ASSERT_EQ(savedTotal(), 8) << "frame " << frame;
        // Fetched anew because the step above may have removed the site. The remaining amount
        // falls at hand-over and the label at landing, so a difference between them means coins
        // are in flight.
        if (BuildingZone* site = station->GetBuildingZone())
            if (site->RemainingCoinAmount() != std::stoi(BuildingScene::Label(*station))) ++framesWithCoinsInTheAir;
    }
    EXPECT_EQ(station->GetBuildingZone(), nullptr) << "the site was paid in full";
    EXPECT_EQ(s.playerDB->coins.Value(), 3);
    // Without such frames the sum would only have been checked between payments, where it proves
    // little.
    EXPECT_GT(framesWithCoinsInTheAir, 0) << "the payment had coins in flight to cut in half";
}

// A zone that no station has initialised has nothing to collect, so it must refuse a coin instead
// of accepting one that no record would count.
TEST(BuildingZone, BeforeInitItTakesNoCoins) {
    BuildingScene s;
    auto* zone = s.GetScene().CreateGameObject("Loose")->AddComponent<BuildingZone>();
    CoinObjectCreator creator(coins_test::kCoinKind, s.Point("Wallet", {0, 0, -3}));
    EXPECT_FALSE(zone->CanReceive());
    EXPECT_FALSE(zone->TryReceiveCoin(creator.CreateCoinObject(1)));
    EXPECT_EQ(zone->RemainingCoinAmount(), 0);
}

TEST(BuildingQueue, FocusingOnTheNextBuildShowsTheOpenSiteWithoutInterruptingAFocus) {
    BuildingScene s;
    BuildingController* first = s.Station("Shelf", 2);
    BuildingController* second = s.Station("Fireplace", 2);
    s.queue->Init();
    s.queue->SetupBuildingsInQueue();
    s.queue->FocusOnNextBuildInQueue();
    EXPECT_TRUE(s.camera->isFocusing);
    EXPECT_EQ(s.camera->TargetCamera()->Follow(), first->transform());

    // This direct call takes the camera over from the first station. The queue's own call on the
    // next line has to leave a running focus alone.
    s.camera->FocusCamera(second->transform(), 5, true);
    s.queue->FocusOnNextBuildInQueue();
    EXPECT_EQ(s.camera->TargetCamera()->Follow(), second->transform()) << "the running focus stays";
    // Just past the 5 s asked for above, so the focus has run out.
    s.harness.StepSeconds(5.1);
    EXPECT_FALSE(s.camera->isFocusing);
}
