/*
 * Tests two ways in which the shop interface switches what is visible: a controller that shows the
 * objects of one state and hides those of the others, and tabs of which a click selects one. Both
 * fixtures clear the global registry before and after a test and build their objects in a harness
 * scene. Where clicks are involved, a frame is stepped first so that the components have started
 * and listen. What is visible is mostly compared as a short string, next to a record of the raised
 * events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "game/ui/ChangeStateButtonSubscriber.h"
#include "game/ui/ShopTab.h"
#include "game/ui/UIController.h"

using namespace magicshop;

namespace {

// The interface: a game view (joystick), a shop view (panel) and a header listed under both.
class InterfaceTest : public ::testing::Test {
protected:
    // The three view objects already exist when this body runs, since their member initializers
    // create them. The controller is made only after the registry is cleared, because creating it
    // also registers it.
    InterfaceTest() {
        MC::RemoveInstance();
        harness.GetScene().MakeActive();
        controller = Object("UI")->AddComponent<UIController>();
        controller->stateObjects.Add(UIState::Game, {joystick, header});
        controller->stateObjects.Add(UIState::Shop, {panel, header});
        controller->StateChanged.Subscribe([this](UIState state) { raised.push_back(state); });
    }
    ~InterfaceTest() override { MC::RemoveInstance(); }

    engine::GameObject* Object(const std::string& name) { return harness.GetScene().CreateGameObject(name); }
    // Lists the active objects in a fixed order with a space after each name, which is why the
    // expected strings end in a space.
    std::string Shown() const {
        std::string shown;
        for (engine::GameObject* o : {joystick, panel, header})
            if (o->ActiveSelf()) shown += o->Name() + " ";
        return shown;
    }

    // Has to stay ahead of the object pointers: members are initialized in order of declaration,
    // and theirs create objects in this scene.
    engine::SceneHarness harness;
    engine::GameObject* joystick = Object("Joystick");
    engine::GameObject* panel = Object("Panel");
    engine::GameObject* header = Object("Header");
    UIController* controller = nullptr;
    std::vector<UIState> raised;
};

TEST_F(InterfaceTest, SetStateShowsOneStatesObjectsKeepsSharedOnesAndRaisesEveryTime) {
    controller->SetState(UIState::Shop);
    EXPECT_EQ(Shown(), "Panel Header ");
    controller->SetState(UIState::Game);
    EXPECT_EQ(Shown(), "Joystick Header ");
    // Setting the current state again changes nothing on screen but is raised all the same, hence
    // the third entry in the list.
    controller->SetState(UIState::Game);
    EXPECT_EQ(Shown(), "Joystick Header ");
    EXPECT_EQ(raised, (std::vector<UIState>{UIState::Shop, UIState::Game, UIState::Game}));
}

TEST_F(InterfaceTest, StateWithoutObjectsHidesTheOthersLogsAndStillRaises) {
    // With its entry gone, Panel is in no list and keeps the active state it began with. Joystick
    // and Header are still listed under Game and get hidden.
    controller->stateObjects.Remove(UIState::Shop);
    controller->SetState(UIState::Shop);
    EXPECT_EQ(Shown(), "Panel ");
    EXPECT_EQ(
        harness.GetLog().Count(engine::LogLevel::Error, "UIController has no objects for interface state 1"),
        1);
    EXPECT_EQ(raised, (std::vector<UIState>{UIState::Shop}));
}

TEST_F(InterfaceTest, ButtonsSwitchTheInterfaceToTheirState) {
    engine::GameObject* close = Object("Close");
    auto* closeButton = close->AddComponent<engine::Button>();
    // The subscriber gets no reference to a button; it works with the one on its own object. Its
    // state is set before the step in which it starts.
    close->AddComponent<ChangeStateButtonSubscriber>()->newState = UIState::Game;
    engine::GameObject* open = Object("Open");
    auto* openButton = open->AddComponent<engine::Button>();
    open->AddComponent<ChangeStateButtonSubscriber>()->newState = UIState::Shop;
    harness.Step();  // the subscribers start

    openButton->Click();
    EXPECT_EQ(Shown(), "Panel Header ");
    closeButton->Click();
    EXPECT_EQ(Shown(), "Joystick Header ");
    EXPECT_EQ(raised, (std::vector<UIState>{UIState::Shop, UIState::Game}));
}

TEST_F(InterfaceTest, TheLastControllerCreatedIsTheRegisteredOne) {
    // Creating the component is enough to register it, and the newer controller takes the place of
    // the fixture's.
    auto* second = Object("UI2")->AddComponent<UIController>();
    UIController* found = nullptr;
    MC::Instance()->GetSingleComponent(this, found);
    EXPECT_EQ(found, second);
}

// Three tabs with a page each, on buttons, in a layout.
class TabTest : public ::testing::Test {
protected:
    TabTest() {
        MC::RemoveInstance();
        harness.GetScene().MakeActive();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* object = harness.GetScene().CreateGameObject("Tab" + std::to_string(i));
            buttons.push_back(object->AddComponent<engine::Button>());
            layouts.push_back(object->AddComponent<engine::LayoutElement>());
            backgrounds.push_back(object->AddComponent<engine::Image>());
            pages.push_back(harness.GetScene().CreateGameObject("Page" + std::to_string(i)));
            // A tab's page, sprites and background are filled in before the step below, so they
            // are in place when it starts.
            auto* tab = object->AddComponent<ShopTab>();
            tab->tabContent.emplace_back(pages.back());
            tab->activeBackground = "Sprites/TabOn";
            tab->disabledBackground = "Sprites/TabOff";
            tab->backgroundContainer.Reset(backgrounds.back());
            tabs.push_back(tab);
        }
        // The event is static and shared by all tabs, so it outlives this fixture. The token is
        // kept so that the destructor can remove the handler, which captures this fixture.
        // Subscribing before the step means that a change raised while the tabs start would be
        // counted too.
        tabChanged = ShopTab::OnTabChanged.Subscribe([this] { ++changes; });
        harness.Step();  // the tabs start
    }
    ~TabTest() override {
        ShopTab::OnTabChanged.Unsubscribe(tabChanged);
        MC::RemoveInstance();
    }

    // "1 0 0" selection flags, then what each tab shows.
    std::string Look() const {
        std::string look;
        for (size_t i = 0; i < tabs.size(); ++i) {
            look += tabs[i]->IsActive() ? "on:" : "off:";
            look += pages[i]->ActiveSelf() ? "page," : "-,";
            // The selected tab has a flexible height of 1 and the others 0, so it takes the spare
            // room in the layout.
            look += std::to_string(static_cast<int>(layouts[i]->FlexibleHeight())) + ",";
            // Any sprite other than the active one reads as "dim", including one that was never
            // set.
            look += backgrounds[i]->sprite == "Sprites/TabOn" ? "bright " : "dim ";
        }
        return look;
    }

    engine::SceneHarness harness;
    std::vector<engine::Button*> buttons;
    std::vector<engine::LayoutElement*> layouts;
    std::vector<engine::Image*> backgrounds;
    std::vector<engine::GameObject*> pages;
    std::vector<ShopTab*> tabs;
    engine::EventToken tabChanged;
    int changes = 0;
};

TEST_F(TabTest, ClickingATabSelectsOnlyItAndRaisesTheChange) {
    buttons[1]->Click();
    EXPECT_EQ(Look(), "off:-,0,dim on:page,1,bright off:-,0,dim ");
    EXPECT_EQ(changes, 1);
    buttons[2]->Click();
    EXPECT_EQ(Look(), "off:-,0,dim off:-,0,dim on:page,1,bright ");
    EXPECT_EQ(changes, 2);
}

TEST_F(TabTest, ClickingTheSelectedTabChangesNothingButRaisesTheChange) {
    buttons[0]->Click();
    // Someone else shows a second page meanwhile: a click on the selected tab must not reset it.
    pages[1]->SetActive(true);
    // The second click on the same tab leaves the extra page visible, yet the counter below
    // reaches 2, as both clicks raise the event.
    buttons[0]->Click();
    EXPECT_TRUE(pages[1]->ActiveSelf());
    EXPECT_TRUE(tabs[0]->IsActive());
    EXPECT_EQ(changes, 2);
}

TEST_F(TabTest, DestroyedTabIsSkippedAndStopsListening) {
    // The tab is gone after the next step. From then on Look must not be called, since it reads
    // every tab in the list, so the two remaining ones are checked directly.
    harness.GetScene().Destroy(&tabs[2]->GetGameObject());
    harness.Step();
    // The click makes the selection change across the tabs, which has to pass over the destroyed
    // one.
    buttons[0]->Click();
    EXPECT_TRUE(tabs[0]->IsActive());
    EXPECT_FALSE(tabs[1]->IsActive());
    EXPECT_EQ(changes, 1);
}

}  // namespace
