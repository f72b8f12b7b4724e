/*
 * Checks the bubble that shows what a customer still wants, by changing the count tables it was
 * given and reading its lines afterwards. Init takes a table of required counts and one of
 * received counts; from then on, changes to the received table reach the popup through its
 * callbacks, without further calls from the test. Each line shows received over required and hides
 * when complete, and the bubble goes with its last line. Other tests cover a second Init, missing
 * lines or tables, destruction and copying from a template.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/base/LogCapture.h"
#include "game/ui/RequiredResourcesPopUp.h"
#include "tests/game/ui/UiFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::ui_test;

namespace {

using Counts = RequiredResourcesPopUp::Counts;

// Entries are added in the order given, which matters to the test whose first kind is already
// complete. A kind with count 0 is still an entry, so tests can later Set it, and an empty list
// gives an empty table, not a null one.
std::shared_ptr<Counts> MakeCounts(std::vector<std::pair<const char*, int>> entries) {
    auto counts = std::make_shared<Counts>();
    for (const auto& [kind, count] : entries) counts->Add(ResourceType(kind), count);
    return counts;
}

// A customer's bubble: a background holding one line each for Potion and Elixir, both hidden as
// the editor leaves them until a request shows them.
struct BubbleScene : UiScene {
    // The popup is added last, once the lines it collects from beneath it exist. Both the lines
    // and their background are inactive by then, so collecting them has to reach inactive objects
    // too.
    BubbleScene() {
        GameObject* root = Object("Customer");
        GameObject* bubble = Object("Background", root);
        potion = Tab(bubble, {"Potion"});
        elixir = Tab(bubble, {"Elixir"});
        potion->GetGameObject().SetActive(false);
        elixir->GetGameObject().SetActive(false);
        bubble->SetActive(false);
        popup = root->AddComponent<RequiredResourcesPopUp>();
        popup->background.Reset(bubble);
    }

    bool BubbleShown() const { return popup->background->ActiveSelf(); }

    // These point at components living in the scene and are not owned here; once the customer
    // object has been destroyed and a frame has run, they must not be used.
    RequiredResourcePopUpTab* potion;
    RequiredResourcePopUpTab* elixir;
    RequiredResourcesPopUp* popup;
};

}  // namespace

// A line's counts, one step after the other, and what it shows after each.
TEST(RequiredResourcePopUpTab, ShowsReceivedOverRequiredUntilTheRequiredCountIsReached) {
    UiScene s;
    // One line bound to two kinds, so its received count is the sum over both.
    RequiredResourcePopUpTab* tab = s.Tab(nullptr, {"Potion", "Elixir"});
    struct Step {
        const char* kind;
        int count;
        int required;
        bool shown;
        const char* text;
    };
    // The steps build on each other, as the line remembers the last count of each kind. Potion 2
    // and Elixir 1 make 3 of 3, which hides the line and leaves the old text "2/3" in place.
    // Raising the requirement to 4 shows it again as "3/4": sending Elixir 1 a second time
    // replaces the count instead of adding to it. Potion 5 then makes 6 of 4, hidden again with
    // "3/4" left standing.
    const std::vector<Step> steps = {
        {"Potion", 0, 3, true, "0/3"}, {"Potion", 2, 3, true, "2/3"},
        {"Herb", 9, 3, true, "2/3"},                                    // not bound: ignored
        {"Elixir", 0, 3, true, "2/3"}, {"Elixir", 1, 3, false, "2/3"},  // the two kinds add up to 3
        {"Elixir", 1, 4, true, "3/4"}, {"Potion", 5, 4, false, "3/4"},  // more than required
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        tab->SetResourceCount(ResourceType(steps[i].kind), steps[i].count, steps[i].required);
        EXPECT_EQ(tab->IsActive(), steps[i].shown);
        EXPECT_EQ(TextOf(*tab), steps[i].text);
    }
    // The answer depends on the kinds the line is bound to, not on the counts it was sent: Herb
    // was sent with 9 above and is still refused.
    EXPECT_TRUE(tab->IsResourceTypeValidInWallet(ResourceType("Elixir")));
    EXPECT_FALSE(tab->IsResourceTypeValidInWallet(ResourceType("Herb")));
}

TEST(RequiredResourcesPopUp, ShowsEachWantedKindHidesCompletedLinesAndTheBubbleWithTheLastOne) {
    BubbleScene s;
    auto required = MakeCounts({{"Potion", 3}, {"Elixir", 1}});
    auto current = MakeCounts({{"Potion", 0}, {"Elixir", 0}});
    s.popup->Init(required, current);
    EXPECT_TRUE(s.BubbleShown());
    EXPECT_TRUE(s.potion->IsActive());
    EXPECT_EQ(TextOf(*s.potion), "0/3");
    EXPECT_TRUE(s.elixir->IsActive());
    EXPECT_EQ(TextOf(*s.elixir), "0/1");

    // Only the shared table is touched from here on; the popup has to notice by itself.
    current->Set(ResourceType("Potion"), 1);
    EXPECT_EQ(TextOf(*s.potion), "1/3");
    // Elixir reaches 1 of 1 and its line goes, while Potion at 1 of 3 keeps the bubble open.
    current->Set(ResourceType("Elixir"), 1);
    EXPECT_FALSE(s.elixir->IsActive());
    EXPECT_TRUE(s.BubbleShown()) << "a line is still shown";

    current->Set(ResourceType("Potion"), 3);
    EXPECT_FALSE(s.potion->IsActive());
    EXPECT_FALSE(s.BubbleShown());

    // The customer then drops the completed kinds from its counts: nothing is recounted.
    LogCapture log;
    current->Remove(ResourceType("Potion"));
    current->Remove(ResourceType("Elixir"));
    // An empty log shows that the removed kinds are not looked up again and reported as lacking
    // something.
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(s.BubbleShown());
}

TEST(RequiredResourcesPopUp, AKindAddedToTheReceivedCountsIsShownToo) {
    BubbleScene s;
    auto required = MakeCounts({{"Potion", 2}});
    auto current = MakeCounts({{"Potion", 0}});
    s.popup->Init(required, current);
    // The requirement goes in first, so that the 2 is already there when the addition to the
    // received counts brings up the line as "1/2".
    required->Add(ResourceType("Elixir"), 2);
    current->Add(ResourceType("Elixir"), 1);
    EXPECT_TRUE(s.elixir->IsActive());
    EXPECT_EQ(TextOf(*s.elixir), "1/2");
}

TEST(RequiredResourcesPopUp, ALaterVisitFollowsOnlyItsOwnCounts) {
    BubbleScene s;
    auto firstRequired = MakeCounts({{"Potion", 2}});
    auto firstCurrent = MakeCounts({{"Potion", 0}});
    s.popup->Init(firstRequired, firstCurrent);
    // Completes the first visit, so the second Init starts from a hidden bubble and hidden lines.
    firstCurrent->Set(ResourceType("Potion"), 2);
    EXPECT_FALSE(s.BubbleShown());

    // The pooled customer comes back with a new list.
    auto required = MakeCounts({{"Elixir", 2}, {"Potion", 1}});
    auto current = MakeCounts({{"Elixir", 0}, {"Potion", 0}});
    s.popup->Init(required, current);
    // The test still holds the first visit's table, so its subscriptions would live on if Init did
    // not drop them before following the new one.
    EXPECT_EQ(firstCurrent->ItemChangedCallback.SubscriberCount(), 0u);
    EXPECT_EQ(firstCurrent->ItemAddedCallback.SubscriberCount(), 0u);
    EXPECT_TRUE(s.BubbleShown());
    EXPECT_EQ(TextOf(*s.potion), "0/1");
    EXPECT_EQ(TextOf(*s.elixir), "0/2");
    firstCurrent->Set(ResourceType("Potion"), 0);
    EXPECT_EQ(TextOf(*s.potion), "0/1");
    // A single subscription serves both kinds in the table.
    EXPECT_EQ(current->ItemChangedCallback.SubscriberCount(), 1u);
}

TEST(RequiredResourcesPopUp, AFirstKindAlreadyCompleteDoesNotHideTheBubbleOfTheKindsAfterIt) {
    BubbleScene s;
    // Elixir is complete at 1 of 1 before Potion's line has been shown, so at that moment no line
    // is visible. The bubble must still be open at the end, because Potion stands at 0 of 2.
    s.popup->Init(MakeCounts({{"Elixir", 1}, {"Potion", 2}}), MakeCounts({{"Elixir", 1}, {"Potion", 0}}));
    EXPECT_FALSE(s.elixir->IsActive());
    EXPECT_TRUE(s.potion->IsActive());
    EXPECT_TRUE(s.BubbleShown());
}

TEST(RequiredResourcesPopUp, AWantedKindWithoutALineIsReportedAndTheOthersStillShow) {
    BubbleScene s;
    LogCapture log;
    // The bubble has lines for Potion and Elixir only. Herb comes first, so the check on Potion
    // also shows that the popup carries on after the missing line.
    s.popup->Init(MakeCounts({{"Herb", 1}, {"Potion", 2}}), MakeCounts({{"Herb", 0}, {"Potion", 0}}));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "RequiredResourcesPopUp Customer: no RequiredResourcePopUpTab shows Herb."),
              1);
    EXPECT_EQ(TextOf(*s.potion), "0/2");
    EXPECT_TRUE(s.BubbleShown());

    // The received table is valid though empty, so the missing required table alone must cause the
    // warning.
    s.popup->Init(nullptr, MakeCounts({}));
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  "RequiredResourcesPopUp Customer: Init needs both the required and the current counts."),
        1);
}

TEST(RequiredResourcesPopUp, ADestroyedBubbleNoLongerFollowsTheCounts) {
    BubbleScene s;
    auto required = MakeCounts({{"Potion", 2}});
    auto current = MakeCounts({{"Potion", 0}});
    s.popup->Init(required, current);
    // Destruction takes effect with the next frame, hence the Step before the subscribers are
    // counted.
    s.GetScene().Destroy(&s.popup->GetGameObject());
    s.Step();
    EXPECT_EQ(current->ItemChangedCallback.SubscriberCount(), 0u);
    EXPECT_EQ(current->ItemAddedCallback.SubscriberCount(), 0u);
    // The table outlives the popup; changing it now must not call into the destroyed component.
    current->Set(ResourceType("Potion"), 1);
}

// Customers are copied from a template: the copy collects its own lines and its background
// reference points into the copy.
TEST(RequiredResourcesPopUp, ACopiedBubbleCollectsItsOwnLines) {
    BubbleScene s;
    std::shared_ptr<ObjectTemplate> customer = ObjectTemplate::FromPrototype(s.popup->GetGameObject());
    ASSERT_NE(customer, nullptr);
    GameObject* copy = s.GetScene().Instantiate(*customer);
    ASSERT_NE(copy, nullptr);
    auto* popup = copy->GetComponent<RequiredResourcesPopUp>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->background.Get(), nullptr);
    // The reference was carried over to the copy's own child; had it been copied as it stood, the
    // parent would be the original customer.
    EXPECT_EQ(popup->background->GetTransform().Parent(), copy->transform());
    // Both lines are known before Init is called on the copy, although the prototype's lines were
    // inactive.
    ASSERT_EQ(popup->CachedTabs().Count(), 2u);
    RequiredResourcePopUpTab* line = popup->CachedTabs().Find(ResourceType("Elixir"))->Get();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line, s.elixir);
    EXPECT_EQ(&line->GetGameObject().GetTransform().Parent()->GetGameObject(), popup->background.Get());

    // Only Elixir is wanted, and its entry already holds 1 when Init runs, so the line starts at
    // "1/3" without any later change.
    auto current = MakeCounts({{"Elixir", 1}});
    popup->Init(MakeCounts({{"Elixir", 3}}), current);
    EXPECT_EQ(TextOf(*line), "1/3");
    EXPECT_FALSE(s.BubbleShown()) << "the original is untouched";
}
