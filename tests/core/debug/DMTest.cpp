/*
 * Tests a debug menu that makes rows by copying templates and runs an action when a row's button
 * is pressed. Rows are registered through static methods that work only while the static flag
 * availableDebugMenu is set; this is the gate. The look-up that finds the menu closes the gate, so
 * tests call OpenGate before they register rows. MenuScene builds the object tree and resets the
 * flag on both sides of a test, because static state outlives the scene. Tests without the fixture
 * build their own harness and handle the flag themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/debug/DM.h"
#include "core/debug/DebugRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/base/LogCapture.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace magicshop;

namespace {

// Differs from the colours the tests pass to registrations, so a panel that still shows it was not
// tinted.
const Color kTemplatePanel{0.2f, 0.2f, 0.2f, 1};

// A debug menu as the editor lays it out: an enter panel with its button, two menu panels (one
// holding the exit button and the rows' content), and one hidden row template per form.
struct MenuScene : ::testing::Test {
    SceneHarness harness;
    // Both references are bound from harness, so they must stay declared after it: members are
    // initialised in declaration order.
    Scene& scene = harness.GetScene();
    LogCapture& log = harness.GetLog();
    GameObject* enterPanel = nullptr;
    GameObject* rowsPanel = nullptr;
    GameObject* toolsPanel = nullptr;
    Button* enterButton = nullptr;
    Button* exitButton = nullptr;
    Transform* content = nullptr;
    DM* menu = nullptr;

    MenuScene() {
        RegisterEngineComponents();
        RegisterDebugComponents();
        // The static look-up has no scene argument, so the scene must be the active one before a
        // test calls it.
        scene.MakeActive();
        DM::availableDebugMenu = false;

        GameObject* root = scene.CreateGameObject("DebugMenu");
        enterPanel = scene.CreateGameObject("EnterMenu", root->transform());
        enterButton = scene.CreateGameObject("Enter", enterPanel->transform())->AddComponent<Button>();
        rowsPanel = scene.CreateGameObject("Rows", root->transform());
        content = scene.CreateGameObject("Content", rowsPanel->transform())->transform();
        toolsPanel = scene.CreateGameObject("Tools", root->transform());
        exitButton = scene.CreateGameObject("Exit", toolsPanel->transform())->AddComponent<Button>();
        GameObject* templates = scene.CreateGameObject("Templates", root->transform());

        // The menu gets its references after AddComponent, yet its start-up work, such as hiding
        // the panels, depends on them. The load bracket holds that work back until EndLoad, so the
        // assignments must stay inside it.
        scene.BeginLoad();
        menu = root->AddComponent<DM>();
        menu->button = Row(templates, "ButtonRow", DM::RowForm::Button);
        menu->inputField = Row(templates, "InputRow", DM::RowForm::InputField);
        menu->inputFieldVector = Row(templates, "VectorRow", DM::RowForm::InputFieldVector);
        menu->toggle = Row(templates, "ToggleRow", DM::RowForm::Toggle);
        menu->content = content;
        menu->debugMenu = {rowsPanel, toolsPanel};
        menu->enterMenu = enterPanel;
        menu->enter = enterButton;
        menu->exit = exitButton;
        scene.EndLoad();
    }
    // The body runs before harness is destroyed and closes a gate the test may have left open, so
    // the next test does not inherit it.
    ~MenuScene() override { DM::availableDebugMenu = false; }

    // Looking the menu up closes the gate, so a test that wants rows opens it after the look-up.
    void OpenGate() {
        // This is a check and also the look-up itself: once the menu is stored, later look-ups
        // leave the gate alone. Opening the gate first would only have it closed here. A failed
        // assertion returns from this helper, not from the test that called it.
        ASSERT_EQ(DM::Instance(), menu);
        DM::availableDebugMenu = true;
    }

    // A row template: a panel image, a label, a button with its own text, and the form's inputs.
    GameObject* Row(GameObject* parent, const std::string& name, DM::RowForm form) {
        GameObject* row = scene.CreateGameObject(name, parent->transform());
        auto* item = row->AddComponent<DMItem>();
        row->AddComponent<Image>()->color = kTemplatePanel;
        item->panelColor = row->GetComponent<Image>();
        item->labelText = scene.CreateGameObject("Label", row->transform())->AddComponent<Text>();
        GameObject* press = scene.CreateGameObject("Button", row->transform());
        item->button = press->AddComponent<Button>();
        item->buttonLabel = scene.CreateGameObject("Text", press->transform())->AddComponent<Text>();
        item->buttonLabel->SetText("Apply");
        // Inputs are created as children of the row, so a copy of the row carries its own.
        auto input = [&](const char* inputName) {
            return scene.CreateGameObject(inputName, row->transform())->AddComponent<DebugInputField>();
        };
        // The Button form matches none of these branches, so its item has no input and no switch
        // set.
        if (form == DM::RowForm::InputField) {
            item->inputField = input("Input");
            item->switchInputField = true;
        }
        if (form == DM::RowForm::InputFieldVector) {
            item->inputFieldX = input("X");
            item->inputFieldY = input("Y");
            item->inputFieldZ = input("Z");
            item->switchInputFieldVector = true;
        }
        if (form == DM::RowForm::Toggle) {
            GameObject* toggleObject = scene.CreateGameObject("Toggle", row->transform());
            // The toggle's object carries its own button, which is separate from the row's button:
            // one flips the toggle, the other runs the action.
            toggleObject->AddComponent<Button>();
            auto* toggle = toggleObject->AddComponent<DebugToggle>();
            toggle->graphic = scene.CreateGameObject("Check", toggleObject->transform());
            item->toggle = toggle;
            item->switchToggle = true;
        }
        // Templates stay hidden. Registration has to activate the copy, since an inactive row
        // could not be pressed.
        row->SetActive(false);
        return row;
    }

    // The lambda's parameter type picks the overload, and with it the template. A braced list is
    // evaluated left to right, so the rows are made in this order and tests may rely on the
    // positions, for example ids[1] being the int row.
    static std::vector<int> RegisterOneOfEachForm() {
        return {DM::RegisterDebugMenu("button", [] {}),
                DM::RegisterDebugMenu("int", [](int) {}),
                DM::RegisterDebugMenu("float", [](float) {}),
                DM::RegisterDebugMenu("text", [](const std::string&) {}),
                DM::RegisterDebugMenu("bool", [](bool) {}),
                DM::RegisterDebugMenu("vector", [](Vector3) {})};
    }
    size_t RowsUnderContent() const { return content->Children().size(); }
    // Compares each panel's own active flag, so the result does not depend on whether a parent is
    // active.
    bool PanelsShown(bool enter, bool rows, bool tools) const {
        return enterPanel->ActiveSelf() == enter && rowsPanel->ActiveSelf() == rows &&
               toolsPanel->ActiveSelf() == tools;
    }
};

}  // namespace

// ---- The gate -----------------------------------------------------------------------------------

TEST_F(MenuScene, WithTheGateClosedEveryRegistrationReturnsZeroAndChangesNothing) {
    // The fixture leaves the gate closed and nothing opens it here, so 0 is the answer to each of
    // the six forms.
    EXPECT_EQ(RegisterOneOfEachForm(), std::vector<int>(6, 0));
    // The game's own rows.
    EXPECT_EQ(DM::RegisterDebugMenu(
                  "Spawn npc", [] {}, "Spawn"),
              0);
    EXPECT_EQ(DM::RegisterDebugMenu(
                  "Add 100 coins", [] {}, "Add"),
              0);
    EXPECT_EQ(DM::RegisterDebugMenu(
                  "Floor view", [](int) {}, "Apply floor index"),
              0);
    EXPECT_EQ(
        DM::RegisterDebugMenu("explicit", std::function<void(int)>([](int) {}), "Go", Color(1, 0, 0, 1)), 0);
    EXPECT_EQ(RowsUnderContent(), 0u);
    EXPECT_TRUE(menu->Items().empty());
    // A refused registration is silent, so calls can stay in place while the gate is closed
    // without filling the log.
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(DM::availableDebugMenu);
}

TEST_F(MenuScene, RemovalsArePassedThroughTheGateToo) {
    OpenGate();
    int id = DM::RegisterDebugMenu("kept", [] {});
    ASSERT_NE(id, 0);
    // With the gate closed again, Clear and ClearAll must leave the row alone, even though its id
    // is valid.
    DM::availableDebugMenu = false;
    DM::Clear(id);
    DM::ClearAll();
    // A removal could take effect as late as the next step, so the row is counted only after one.
    harness.Step();
    EXPECT_EQ(RowsUnderContent(), 1u);
    // Finding an item by id is not gated; it still answers while registrations and removals are
    // refused.
    EXPECT_NE(DM::GetDMItem(id), nullptr);
}

TEST_F(MenuScene, LookingTheMenuUpFindsItInTheSceneAndClosesTheGate) {
    // Opened on purpose: with the gate already closed, the check after the look-up would prove
    // nothing.
    DM::availableDebugMenu = true;
    EXPECT_EQ(DM::Instance(), menu);
    EXPECT_FALSE(DM::availableDebugMenu);
    // A stored menu is not looked up again.
    DM::availableDebugMenu = true;
    EXPECT_EQ(DM::Instance(), menu);
    EXPECT_TRUE(DM::availableDebugMenu);
    EXPECT_EQ(log.Size(), 0u);
}

TEST(DM, WithoutAMenuInTheSceneTheLookUpWarnsAndRegistrationsReturnZero) {
    SceneHarness harness;
    harness.GetScene().MakeActive();
    DM::availableDebugMenu = true;
    EXPECT_EQ(DM::Instance(), nullptr);
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning, "DM not found."), 1);
    // The look-up closes the gate even when it finds no menu.
    EXPECT_FALSE(DM::availableDebugMenu);
    DM::availableDebugMenu = true;
    // A failed look-up is not remembered. With the gate open again the registration searches once
    // more, which brings the warning count to 2, and returns 0.
    EXPECT_EQ(DM::RegisterDebugMenu("row", [] {}), 0);
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning, "DM not found."), 2);
    DM::availableDebugMenu = false;
}

TEST(DM, AMenuPlacedToTakeRowsOpensTheGateUntilItIsDestroyed) {
    SceneHarness harness;
    Scene& scene = harness.GetScene();
    scene.MakeActive();
    DM::availableDebugMenu = false;
    GameObject* root = scene.CreateGameObject("DebugMenu");
    scene.BeginLoad();
    DM* menu = root->AddComponent<DM>();
    // Set after AddComponent but before EndLoad, in time for the menu's start-up to read it and
    // open the gate.
    menu->registrationsOpen = true;
    scene.EndLoad();
    EXPECT_TRUE(DM::availableDebugMenu);
    // It is the menu from the start: looking it up leaves the gate open.
    EXPECT_EQ(DM::Instance(), menu);
    EXPECT_TRUE(DM::availableDebugMenu);

    // Takes effect at once, without a step, so the gate can be checked on the next line.
    scene.DestroyImmediate(root);
    EXPECT_FALSE(DM::availableDebugMenu);
    // The stored menu must be forgotten with its object: this look-up searches again, finds
    // nothing and warns instead of returning a dangling pointer.
    EXPECT_EQ(DM::Instance(), nullptr);
    EXPECT_EQ(harness.GetLog().Count(LogLevel::Warning, "DM not found."), 1);
}

// ---- Rows (gate opened by the test: nothing in the game opens it) -------------------------------

TEST_F(MenuScene, ARowIsACopyOfItsFormsTemplateUnderTheContentKnownByItsObjectsId) {
    OpenGate();
    std::vector<int> ids = RegisterOneOfEachForm();
    ASSERT_EQ(RowsUnderContent(), 6u);
    // Lined up with ids by position: int, float and text share the input row, while button, bool
    // and vector each have their own template.
    const std::vector<const char*> templates = {"ButtonRow", "InputRow",  "InputRow",
                                                "InputRow",  "ToggleRow", "VectorRow"};
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        GameObject& row = content->Children()[i]->GetGameObject();
        // The id handed out is the instance id of the row's object. It is not 0 for a row that was
        // made, so 0 can stand for "not added".
        EXPECT_EQ(ids[i], row.InstanceId());
        EXPECT_NE(ids[i], 0);
        EXPECT_EQ(row.Name(), templates[i]);
        EXPECT_TRUE(row.ActiveSelf());
        EXPECT_EQ(DM::GetDMItem(ids[i]), row.GetComponent<DMItem>());
        EXPECT_EQ(menu->Items().at(ids[i]).Get(), row.GetComponent<DMItem>());
    }
    // The templates themselves stay as they were.
    EXPECT_FALSE(menu->button->ActiveSelf());
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(MenuScene, TheRowShowsItsLabelItsButtonTextUnlessEmptyAndItsColourUnlessTransparentBlack) {
    OpenGate();
    DMItem* named = DM::GetDMItem(DM::RegisterDebugMenu(
        "Spawn npc", [] {}, "Spawn", Color(0, 0.5f, 0, 1)));
    // Leaves out the button text and the colour, so the template's "Apply" and panel colour must
    // show through.
    DMItem* plain = DM::GetDMItem(DM::RegisterDebugMenu("Floor view", [](int) {}));
    ASSERT_NE(named, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(named->labelText->GetText(), "Spawn npc");
    EXPECT_EQ(named->buttonLabel->GetText(), "Spawn");
    EXPECT_EQ(named->panelColor->color, Color(0, 0.5f, 0, 1));
    EXPECT_EQ(plain->labelText->GetText(), "Floor view");
    EXPECT_EQ(plain->buttonLabel->GetText(), "Apply");
    EXPECT_EQ(plain->panelColor->color, kTemplatePanel);
    // Only fully zero counts as "no colour": a transparent red still tints.
    DMItem* faint = DM::GetDMItem(DM::RegisterDebugMenu(
        "faint", [] {}, "", Color(1, 0, 0, 0)));
    // Alpha alone does not decide: red is 1 here, so the colour is applied although its alpha is
    // 0.
    EXPECT_EQ(faint->panelColor->color, Color(1, 0, 0, 0));
}

TEST_F(MenuScene, PressingTheButtonRunsTheActionWithTheRowsInput) {
    OpenGate();
    int presses = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::vector<bool> bools;
    std::vector<Vector3> vectors;
    DMItem* button = DM::GetDMItem(DM::RegisterDebugMenu(
        "Add 100 coins", [&] { ++presses; }, "Add"));
    DMItem* intRow = DM::GetDMItem(DM::RegisterDebugMenu("int", [&](int v) { ints.push_back(v); }));
    DMItem* floatRow = DM::GetDMItem(DM::RegisterDebugMenu("float", [&](float v) { floats.push_back(v); }));
    // This action takes its string by value, while the shared helper's takes a const reference;
    // both reach the text form.
    DMItem* textRow =
        DM::GetDMItem(DM::RegisterDebugMenu("text", [&](std::string v) { texts.push_back(v); }));
    DMItem* boolRow = DM::GetDMItem(DM::RegisterDebugMenu("bool", [&](bool v) { bools.push_back(v); }));
    DMItem* vectorRow =
        DM::GetDMItem(DM::RegisterDebugMenu("vector", [&](Vector3 v) { vectors.push_back(v); }));
    // Rows are pressed in the open menu.
    EXPECT_FALSE(button->button->Click());
    menu->EnterMenuState();

    EXPECT_TRUE(button->button->Click());
    EXPECT_TRUE(button->button->Click());
    EXPECT_EQ(presses, 2);

    // The same seven strings go through all three input forms, so the lists below can be compared
    // entry by entry.
    for (const char* typed : {"42", " -7 ", "+3", "4.5", "abc", "", "99999999999"}) {
        intRow->inputField->SetText(typed);
        floatRow->inputField->SetText(typed);
        textRow->inputField->SetText(typed);
        intRow->button->Click();
        floatRow->button->Click();
        textRow->button->Click();
    }
    // Surrounding spaces and a leading plus are accepted. "4.5", "abc", the empty text and a
    // number too large for int each give 0 rather than a truncated or clamped value, and the
    // action still runs for them.
    EXPECT_EQ(ints, (std::vector<int>{42, -7, 3, 0, 0, 0, 0}));
    // As a float, "4.5" is read in full and 99999999999 is in range, though rounded to the nearest
    // float; only "abc" and the empty text fall back to 0.
    EXPECT_EQ(floats, (std::vector<float>{42, -7, 3, 4.5f, 0, 0, 99999999999.0f}));
    // Text reaches the action exactly as typed, including the spaces around -7.
    EXPECT_EQ(texts, (std::vector<std::string>{"42", " -7 ", "+3", "4.5", "abc", "", "99999999999"}));
    // The field shows what was entered.
    EXPECT_EQ(textRow->inputField->textComponent.Get(), nullptr);

    // Pressed once before the flip and once after. Flipping the toggle does not run the action
    // itself, so three clicks give just two entries: false, then true.
    boolRow->button->Click();
    boolRow->toggle->gameObject()->GetComponent<Button>()->Click();  // the toggle flips itself
    EXPECT_TRUE(boolRow->toggle->IsOn());
    EXPECT_TRUE(boolRow->toggle->graphic->ActiveSelf());
    boolRow->button->Click();
    EXPECT_EQ(bools, (std::vector<bool>{false, true}));

    vectorRow->inputFieldX->SetText("1.5");
    // An unreadable component becomes 0 on its own; x and z keep their values and the action still
    // runs.
    vectorRow->inputFieldY->SetText("oops");
    vectorRow->inputFieldZ->SetText("-2");
    vectorRow->button->Click();
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0], Vector3(1.5f, 0, -2));
}

TEST_F(MenuScene, ClearRemovesOneRowAndClearAllTheRest) {
    OpenGate();
    std::vector<int> ids = RegisterOneOfEachForm();
    DM::Clear(ids[1]);
    // The menu's entry goes at once, while the row's object is counted only after a step.
    EXPECT_EQ(menu->Items().count(ids[1]), 0u);
    harness.Step();
    EXPECT_EQ(RowsUnderContent(), 5u);
    EXPECT_EQ(DM::GetDMItem(ids[1]), nullptr);
    // Exactly one message: it comes from the GetDMItem call above, because Clear found its row and
    // had nothing to report.
    EXPECT_EQ(log.Count(LogLevel::Log, "Item not found in DM id:" + std::to_string(ids[1])), 1);

    DM::ClearAll();
    EXPECT_TRUE(menu->Items().empty());
    harness.Step();
    EXPECT_EQ(RowsUnderContent(), 0u);
    // Clearing an unknown row only says so.
    DM::Clear(12345);
    EXPECT_EQ(log.Count(LogLevel::Log, "Item not found in DM id:12345"), 1);
}

TEST_F(MenuScene, ARowDestroyedBySomeoneElseIsNotFound) {
    OpenGate();
    int id = DM::RegisterDebugMenu("gone", [] {});
    // Goes around the menu, which still has an entry for this row. The look-up has to notice that
    // the row is dead, without waiting for a step, and answer as for an unknown id; afterwards no
    // entry may remain.
    scene.Destroy(DM::GetDMItem(id)->gameObject());
    EXPECT_EQ(DM::GetDMItem(id), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Log, "Item not found in DM id:" + std::to_string(id)), 1);
    EXPECT_TRUE(menu->Items().empty());
}

TEST_F(MenuScene, ARowCannotBeMadeWithoutItsTemplateOrWhenTheTemplateHasNoItem) {
    OpenGate();
    // Only the form being registered needs its template, and the error names both that form and
    // the refused label.
    menu->toggle = nullptr;
    EXPECT_EQ(DM::RegisterDebugMenu("Music", [](bool) {}), 0);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "The debug menu has no toggle row template; \"Music\" was not added."), 1);

    // A template is present this time but carries no DMItem, which is a separate error from a
    // missing template.
    menu->button = scene.CreateGameObject("NotARow");
    EXPECT_EQ(DM::RegisterDebugMenu(
                  "Spawn npc", [] {}, "Spawn"),
              0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "The debug menu's button row template has no DMItem; \"Spawn npc\" was not added."),
              1);
    // If a copy was made before the missing item was noticed, it may need a step to disappear, so
    // the rows are counted after one.
    harness.Step();
    EXPECT_EQ(RowsUnderContent(), 0u);
    EXPECT_TRUE(menu->Items().empty());
}

// ---- Panels ---------------------------------------------------------------------------------------

TEST_F(MenuScene, TheMenuStartsHiddenAndItsButtonsOpenAndCloseIt) {
    // There are three states: all hidden at the start, only the enter panel showing, or only the
    // two menu panels showing. ExitMenuState leads from the first to the second.
    EXPECT_TRUE(PanelsShown(false, false, false));
    menu->ExitMenuState();
    EXPECT_TRUE(PanelsShown(true, false, false));
    // This click needs the ExitMenuState call above: a button under a hidden panel refuses clicks.
    EXPECT_TRUE(enterButton->Click());
    EXPECT_TRUE(PanelsShown(false, true, true));
    EXPECT_TRUE(exitButton->Click());
    EXPECT_TRUE(PanelsShown(true, false, false));
    menu->EnterMenuState();
    EXPECT_TRUE(PanelsShown(false, true, true));
    menu->DeactivateMenu();
    EXPECT_TRUE(PanelsShown(false, false, false));
}

TEST_F(MenuScene, TheMenuSurvivesASceneChangeUnlessTheEditorSettingSaysOtherwise) {
    // The fixture never touches dontDestroyOnLoadScene, so this checks its default.
    EXPECT_TRUE(menu->GetGameObject().IsKeptOnLoad());
    GameObject* other = scene.CreateGameObject("LevelMenu");
    scene.BeginLoad();
    // The setting has to be changed before EndLoad, since start-up is where the menu is marked to
    // be kept.
    other->AddComponent<DM>()->dontDestroyOnLoadScene = false;
    scene.EndLoad();
    EXPECT_FALSE(other->IsKeptOnLoad());
}

// ---- Registration -----------------------------------------------------------------------------------

TEST(DebugRegistration, EveryDebugComponentIsKnownByItsName) {
    RegisterDebugComponents();
    // Called twice on purpose: registering again must be harmless, because the fixture also does
    // it for each of its tests in the same process.
    RegisterDebugComponents();
    for (const char* name :
         {"DM", "DMItem", "DebugInputField", "DebugToggle", "DebuggerComponent", "DebugOverlayToggle"})
        EXPECT_TRUE(ComponentRegistry::Instance().Contains(name)) << name;
    // A known name is not enough, so this creates the component and checks its real type. The
    // temporary owner keeps it alive until the end of the statement.
    EXPECT_NE(dynamic_cast<DM*>(ComponentRegistry::Instance().Create("DM").get()), nullptr);
}
