/*
 * Tests controllers as assets: read from JSON files, checked for broken parts, written back, and
 * shared by animators and template copies. A temporary folder becomes the root of the asset
 * database, so a test writes a file and loads it by its relative name. The loaded controller then
 * goes to animators in the stepped scene, which shows that it works and not merely that it parsed.
 * Parameters, states and behaviour instances belong to the single animator, while the controller
 * itself is shared.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/serialization/JsonText.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace engine::animation_test {
namespace {

// An asset folder of files written by the test, removed at the end; the database's root is put
// back to the default.
class AssetFolder {
public:
    AssetFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magicshop-animation-XXXXXX").string();
        // Fatal assertions return from the function and cannot be used in a constructor, so this
        // one only records the failure.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
        AssetDatabase::Instance().SetRoot(path_);
    }
    ~AssetFolder() {
        // The database is shared by the process, so its root is moved away before the folder
        // disappears.
        AssetDatabase::Instance().SetRoot(AssetDatabase::DefaultRoot());
        // The overload with an error code does not throw for file system errors, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        // An output stream does not create missing folders, and the relative names used here
        // contain one.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the test loads it.
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path path_;
};

// The characters' controller as a designer writes it.
const char* const kCharacterController = R"({
  "type": "AnimatorController", "id": 4100,
  "fields": {
    "parameters": [
      {"name": "MoveBlend", "type": "Float"},
      {"name": "IdleStateIndex", "type": "Int", "defaultInt": 5},
      {"name": "IsTransfer", "type": "Bool", "defaultBool": true},
      {"name": "GreetingTrigger", "type": "Trigger"},
      {"name": "SpeedMultiplier", "type": "Float", "defaultFloat": 1}
    ],
    "layers": [
      {"name": "Base Layer", "defaultState": "Idle",
       "states": [
         {"name": "Walk", "length": 0.8, "speedParameter": "SpeedMultiplier",
          "transitions": [{"to": "Idle", "conditions": [{"parameter": "MoveBlend", "mode": "Less", "threshold": 0.1}]}]},
         {"name": "Idle", "length": 2,
          "behaviours": [{"type": "IdleVariantBehaviour", "fields": {"idleAnimationsAmount": 3}},
                         {"type": "RecorderBehaviour", "fields": {"tag": "file"}}],
          "transitions": [{"to": "Walk", "conditions": [{"parameter": "MoveBlend", "mode": "Greater", "threshold": 0.1}]}]},
         {"name": "Greet", "length": 0.5, "loop": false,
          "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}
       ],
       "anyStateTransitions": [{"to": "Greet", "conditions": [{"parameter": "GreetingTrigger", "mode": "If"}]}]},
      {"name": "HandLayer", "defaultWeight": 0,
       "states": [{"name": "Empty"}, {"name": "Carry"}]}
    ]
  }
})";

// The folder is built after the base fixture and removed before it, so the scene still exists
// while the files go. Controllers already loaded do not need them any more.
class AnimatorControllerAssetTest : public AnimationTest {
protected:
    AssetFolder folder;
};

TEST_F(AnimatorControllerAssetTest, AControllerFileLoadsAndEveryAnimatorGetsItsOwnBehaviours) {
    folder.Write("Characters/CharacterController.asset.json", kCharacterController);
    // The name is relative to the root and leaves out the ".asset.json" ending of the file.
    auto controller = AssetDatabase::Instance().Load<AnimatorController>("Characters/CharacterController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->InstanceId(), 4100);
    EXPECT_EQ(harness.GetLog().Size(), 0u);

    Animator* first = MakeAnimator(controller, "First");
    Animator* second = MakeAnimator(controller, "Second");
    // The default 5 lies outside the range 0 to 2 that the idle behaviour draws from. It is
    // therefore visible before the first step and must be replaced after it.
    EXPECT_EQ(first->GetInteger("IdleStateIndex"), 5);
    EXPECT_TRUE(first->GetBool("IsTransfer"));
    EXPECT_EQ(first->GetFloat("SpeedMultiplier"), 1.0f);
    EXPECT_EQ(first->GetLayerIndex("HandLayer"), 1);
    EXPECT_EQ(first->GetLayerWeight(1), 0.0f);

    // The first step enters the start states and so calls OnStateEnter, which draws the idle
    // variant.
    harness.Step();
    EXPECT_EQ(StateOf(*first), "Idle") << "the default state, though not the first in the file";
    // HandLayer names no default state, so its first state is used. It stays there although
    // IsTransfer is true, because the file gives Empty no transitions.
    EXPECT_EQ(StateOf(*first, 1), "Empty");
    auto* firstIdle = first->GetBehaviour<IdleVariantBehaviour>();
    auto* secondIdle = second->GetBehaviour<IdleVariantBehaviour>();
    ASSERT_NE(firstIdle, nullptr);
    ASSERT_NE(secondIdle, nullptr);
    // Separate instances are what keep calledBy apart: with a shared one, both animators would
    // appear in the same list.
    EXPECT_NE(firstIdle, secondIdle);
    EXPECT_EQ(firstIdle->idleAnimationsAmount, 3);
    EXPECT_EQ(firstIdle->calledBy, std::vector<const Animator*>{first});
    EXPECT_EQ(secondIdle->calledBy, std::vector<const Animator*>{second});
    EXPECT_GE(first->GetInteger("IdleStateIndex"), 0);
    EXPECT_LT(first->GetInteger("IdleStateIndex"), 3);
    // Both animators run their own copy with the tag from the file, so the two entries read the
    // same. They have no layer suffix because Idle is on layer 0.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"file enter Idle", "file enter Idle"}));

    first->SetFloat("MoveBlend", 1);
    first->SetFloat("SpeedMultiplier", 2);
    // This step only takes the transition to Walk. The two frames after it advance the state,
    // giving 2 * 0.1 s * 2 / 0.8 s = 0.5 of its length.
    harness.Step();
    harness.StepFrames(2);
    EXPECT_EQ(StateOf(*first), "Walk");
    EXPECT_NEAR(first->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);  // 0.2 s × 2 / 0.8 s
    EXPECT_EQ(StateOf(*second), "Idle");
    // Walk has no transition to Greet of its own, so reaching it proves that the any-state
    // transition applies.
    first->SetTrigger("GreetingTrigger");
    harness.Step();
    EXPECT_EQ(StateOf(*first), "Greet");
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST_F(AnimatorControllerAssetTest, BrokenPiecesAreReportedNamingTheFileAndLeftOut) {
    struct Case {
        const char* name;
        std::string layer;  // the "layers" member of the file
        std::vector<std::string> errors;
    };
    // A fragment of the "fields" object, joined with the case's layer below. It offers one Float
    // and one Bool, so that a case can pick a parameter of the wrong type.
    const std::string params =
        R"("parameters": [{"name": "MoveBlend", "type": "Float"}, {"name": "Go", "type": "Bool"}])";
    const std::string where = "Animator controller \"Broken/Controller\", layer \"Base Layer\"";
    // Each case breaks one thing but keeps Idle as its only state, so the check after loading can
    // expect Idle however much was left out. The expected errors are compared as a complete list
    // in order, so an additional message fails the case too. The last case has two: the unknown
    // mode is reported while the field is read, and the transition when the controller is checked.
    const std::vector<Case> cases = {
        {"unknown destination",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})",
         {where + ", state \"Idle\": transition to unknown state \"Run\" is left out"}},
        {"unknown parameter",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Greater"}]}]}]})",
         {where +
          ", state \"Idle\": transition to \"Idle\" tests unknown parameter \"Speed\" and is left out"}},
        {"mode that does not fit the type",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "MoveBlend", "mode": "If"}]}]}]})",
         {where + ", state \"Idle\": transition to \"Idle\": condition If cannot test the Float parameter "
                  "\"MoveBlend\"; the transition is left out"}},
        {"equality on a float",
         R"({"name": "Base Layer", "states": [{"name": "Idle"}], "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "MoveBlend", "mode": "Equals"}]}]})",
         {where + ", any state: transition to \"Idle\": condition Equals cannot test the Float parameter "
                  "\"MoveBlend\"; the transition is left out"}},
        {"nothing to wait for",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "transitions": [{"to": "Idle"}]}]})",
         {where + ", state \"Idle\": transition to \"Idle\" has neither conditions nor an exit time and is "
                  "left out"}},
        {"missing default state",
         R"({"name": "Base Layer", "defaultState": "Sleep", "states": [{"name": "Idle"}]})",
         {where + ": default state \"Sleep\" does not exist; \"Idle\" is used"}},
        {"zero length",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "length": 0}]})",
         {where + ", state \"Idle\": length must be greater than 0; 1 is used"}},
        {"speed parameter of another type",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "speedParameter": "Go"}]})",
         {where +
          ", state \"Idle\": speed parameter \"Go\" is not a Float parameter; the speed is not multiplied"}},
        {"unknown behaviour type",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}]}]})",
         {"Animator controller \"Broken/Controller\", field \"layers[0].states[0].behaviours[0].type\": "
          "unknown state "
          "machine behaviour type \"NoSuchBehaviour\""}},
        {"misspelt condition mode",
         R"({"name": "Base Layer", "states": [{"name": "Idle", "transitions": [{"to": "Idle", "conditions": [{"parameter": "MoveBlend", "mode": "Grater"}]}]}]})",
         {"Animator controller \"Broken/Controller\", field "
          "\"layers[0].states[0].transitions[0].conditions[0].mode\": "
          "unknown value \"Grater\" (expected If, IfNot, Greater, Less, Equals or NotEqual)",
          // the condition keeps its default mode, which does not fit a float
          where + ", state \"Idle\": transition to \"Idle\": condition If cannot test the Float parameter "
                  "\"MoveBlend\"; the transition is left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse one asset name, so the database is emptied to make Load read the new
        // file instead of returning the previous controller.
        AssetDatabase::Instance().Clear();
        folder.Write("Broken/Controller.asset.json",
                     R"({"type": "AnimatorController", "id": 4200, "fields": {)" + params +
                         R"(, "layers": [)" + c.layer + "]}}");
        // A new capture for each case keeps the messages of earlier cases out of the comparison.
        LogCapture log;
        auto controller = AssetDatabase::Instance().Load<AnimatorController>("Broken/Controller");
        ASSERT_NE(controller, nullptr) << "the rest of the controller is usable";
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);

        // Running the controller shows that the remaining parts form a working state machine.
        Animator* a = MakeAnimator(controller, c.name);
        harness.Step();
        EXPECT_EQ(StateOf(*a), "Idle");
    }
}

TEST_F(AnimatorControllerAssetTest, DuplicateParametersKeepTheFirst) {
    auto controller = std::make_shared<AnimatorController>();
    controller->SetName("Dup");
    controller->AddParameter("Speed", AnimatorParameterType::Float).defaultFloat = 2;
    controller->AddParameter("Speed", AnimatorParameterType::Int);
    // The capture starts after both parameters were added, so the expected error comes from giving
    // the controller to an animator.
    LogCapture log;
    Animator* a = MakeAnimator(controller);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Animator controller \"Dup\": parameter \"Speed\" is defined twice; the first is kept"});
    // The value 2 with type Float belongs to the first definition, so the Int one replaced neither
    // the type nor the default.
    EXPECT_EQ(a->GetFloat("Speed"), 2.0f);
}

TEST_F(AnimatorControllerAssetTest, AControllerWrittenAndReadBackIsTheSame) {
    folder.Write("Characters/CharacterController.asset.json", kCharacterController);
    auto loaded = AssetDatabase::Instance().Load<AnimatorController>("Characters/CharacterController");
    ASSERT_NE(loaded, nullptr);
    // Presents the asset's fields as a plain record for JsonText, without the type and id that
    // surround them in a file. It holds a reference, so the asset must outlive it.
    struct AsRecord : Serializable {
        explicit AsRecord(Asset& a) : asset(a) {}
        Asset& asset;
        void Fields(FieldVisitor& v) override { asset.Fields(v); }
    };
    AsRecord original(*loaded);
    std::string text = JsonText::Write(original);
    auto copy = std::make_shared<AnimatorController>();
    AsRecord target(*copy);
    ASSERT_TRUE(JsonText::Read(text, target));
    AsRecord written(*copy);
    // A field lost or altered while reading would make the second text differ from the first. A
    // field that is never visited would be missing from both, so some members are also checked
    // directly below.
    EXPECT_EQ(JsonText::Write(written), text);
    ASSERT_EQ(copy->Layers().size(), 2u);
    // States keep the order of the file, where Walk comes first and Idle second.
    const AnimatorState& idle = copy->Layers()[0].states[1];
    ASSERT_EQ(idle.behaviours.size(), 2u);
    EXPECT_EQ(idle.behaviours[0].type, "IdleVariantBehaviour");
    // The cast relies on the type name checked just before. The class default is 2, so 3 can only
    // come from the text.
    EXPECT_EQ(static_cast<IdleVariantBehaviour&>(*idle.behaviours[0].prototype).idleAnimationsAmount, 3);
}

TEST_F(AnimatorControllerAssetTest, TemplateCopiesShareTheControllerAndKeepTheirOwnState) {
    Scene& scene = harness.GetScene();
    GameObject* prototype = scene.CreateGameObject("Customer");
    auto* source = prototype->AddComponent<Animator>();
    source->SetController(shop);
    // These settings are made before the template is taken, so that the copies can show they were
    // carried over.
    source->SetSpeed(1.5f);
    source->SetKeepStateOnDisable(true);
    std::shared_ptr<ObjectTemplate> customer = ObjectTemplate::FromPrototype(*prototype);
    ASSERT_NE(customer, nullptr);
    // The prototype goes before any copy is made, so the template cannot depend on it.
    scene.Destroy(prototype);

    GameObject* one = scene.Instantiate(*customer);
    GameObject* two = scene.Instantiate(*customer);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    auto* a = one->GetComponent<Animator>();
    auto* b = two->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Comparing addresses proves that the copies use the same controller object and not an equal
    // one.
    EXPECT_EQ(a->Controller(), shop.get());
    EXPECT_EQ(b->Controller(), shop.get());
    EXPECT_EQ(a->Speed(), 1.5f);
    EXPECT_TRUE(a->KeepStateOnDisable());
    // Only the first copy gets a value above the 0.1 threshold. The second keeps the default 0 and
    // stays in Idle, which would fail if the copies shared their parameters.
    a->SetFloat("MoveBlend", 1);
    harness.StepFrames(2);
    EXPECT_EQ(StateOf(*a), "Walk");
    EXPECT_EQ(StateOf(*b), "Idle");
    EXPECT_EQ(b->GetFloat("MoveBlend"), 0.0f);
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

}  // namespace
}  // namespace engine::animation_test
