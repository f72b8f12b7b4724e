/*
 * Runs a small scene with an Animator on a child of the player and checks how the player's
 * animator events reach the animator's parameters. A behaviour on the Idle state looks for the
 * player when Idle is entered and subscribes to its events; after that, raising an event changes a
 * parameter or the hand layer's weight at once. The order therefore matters: SetupPlayer must come
 * before the step that enters Idle, or Idle has to be entered again. The last test loads the
 * game's own controller asset and checks that it has the names and states this link depends on.
 */
#include <set>

#include "PlayerFixtures.h"
#include "engine/animation/AnimationRegistration.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "game/player/PlayerAnimatorBehaviour.h"
#include "game/player/PlayerComponents.h"

namespace {

using engine::Animator;
using magicshop::PlayerAnimatorBehaviour;

// The player's animator on its model (a child of the player): walk blend, idle variants, the
// carrying pose on its own layer.
std::shared_ptr<engine::AnimatorController> PlayerController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("MoveBlend", engine::AnimatorParameterType::Float);
    controller->AddParameter("IdleStateIndex", engine::AnimatorParameterType::Int);
    controller->AddParameter("IsTransfer", engine::AnimatorParameterType::Bool);
    controller->AddParameter("SpeedMultiplier", engine::AnimatorParameterType::Float).defaultFloat = 1;
    auto& base = controller->AddLayer("Base Layer");
    base.AddState("Idle");
    base.AddState("Walk");
    // The layer starts at weight 0, so a weight of 1 seen later can only come from the transfer
    // event.
    controller->AddLayer("HandLayer", 0).AddState("Carry");
    return controller;
}

class PlayerAnimation : public player_test::PlayerScene {
protected:
    PlayerAnimation() {
        engine::RegisterAnimationTypes();
        harness.GetScene().AddSystem<engine::AnimationSystem>();
        engine::GameObject* model = harness.GetScene().CreateGameObject("Model", player->transform());
        animator = model->AddComponent<Animator>();
        // The controller has to be in place before the behaviour is added: the behaviour belongs
        // to a state of layer 0, and setting a controller drops the behaviours the animator had.
        animator->SetController(PlayerController());
        behaviour = std::make_shared<PlayerAnimatorBehaviour>();
        EXPECT_TRUE(animator->AddBehaviour(0, "Idle", behaviour));
    }
    Animator* animator = nullptr;
    std::shared_ptr<PlayerAnimatorBehaviour> behaviour;
};

TEST_F(PlayerAnimation, FeedsThePlayersEventsIntoTheAnimator) {
    SetupPlayer();
    harness.Step();  // the first evaluation enters Idle
    ASSERT_TRUE(behaviour->IsSetuped());

    player->AnimatorEvents()->UpdateMovementCallbackInvoke(0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveBlend"), 0.5f);
    player->AnimatorEvents()->ChangeSpeedMultiplierCallbackInvoke(1.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMultiplier"), 1.3f);

    int hand = animator->GetLayerIndex("HandLayer");
    // One event drives two things, the bool and the weight of the hand layer, which goes from 0 to
    // 1 and back with it.
    player->AnimatorEvents()->ChangeTransferState(true);
    EXPECT_TRUE(animator->GetBool("IsTransfer"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(hand), 1);
    player->AnimatorEvents()->ChangeTransferState(false);
    EXPECT_FALSE(animator->GetBool("IsTransfer"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(hand), 0);
}

TEST_F(PlayerAnimation, TheJoysticksDeflectionIsTheMoveBlend) {
    SetMovement(4, 100);
    SetupPlayer();
    harness.Step();
    hub->HandleStartJoystickDrag();
    // The blend is the plain deflection, 0.5 here; the movement speed of 4 plays no part in it.
    hub->HandleUpdateJoystickDrag({0, 0.5f});
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveBlend"), 0.5f);
    hub->HandleEndJoystickDrag();
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveBlend"), 0);
}

TEST_F(PlayerAnimation, EachEntryPicksAnIdleVariant) {
    behaviour->idleAnimationsAmount = 3;
    SetupPlayer();
    std::set<int> seen;
    // If the picks are even and independent, 40 entries miss one of the 3 variants with a chance
    // of about 3 x (2/3)^40, well under one in a million.
    for (int i = 0; i < 40; ++i) {
        // Going to Walk and back makes a new entry into Idle, and each Play is followed by a step
        // so that the state is really entered.
        animator->Play("Walk");
        harness.Step();
        animator->Play("Idle");
        harness.Step();
        int index = animator->GetInteger("IdleStateIndex");
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PlayerAnimation, APlayerSetUpLaterIsFoundAtTheNextEntry) {
    harness.Step();  // Idle entered before the player has its events
    EXPECT_FALSE(behaviour->IsSetuped());
    SetupPlayer();
    // The behaviour looks for the player on entry, so Idle has to be left and entered again before
    // the late set-up is noticed.
    animator->Play("Walk");
    harness.Step();
    EXPECT_FALSE(behaviour->IsSetuped());  // Walk does not carry the behaviour
    animator->Play("Idle");
    harness.Step();
    ASSERT_TRUE(behaviour->IsSetuped());
    player->AnimatorEvents()->UpdateMovementCallbackInvoke(0.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveBlend"), 0.75f);
}

TEST_F(PlayerAnimation, AnAnimatorNotBelowThePlayerIsNeverSetUp) {
    SetupPlayer();
    // Moved to the scene root before the first step, so the player is no longer among the model's
    // parents when Idle is entered.
    animator->GetTransform().SetParent(nullptr);
    harness.Step();
    EXPECT_FALSE(behaviour->IsSetuped());
}

TEST_F(PlayerAnimation, TheSubscriptionsEndWithTheBehaviour) {
    SetupPlayer();
    harness.Step();
    ASSERT_TRUE(behaviour->IsSetuped());
    // The test holds its own shared reference, so the subscribers can still be counted once the
    // behaviour is gone.
    auto events = player->SharedAnimatorEvents();
    EXPECT_EQ(events->UpdateMovementCallback.SubscriberCount(), 1u);
    // A new controller drops the animator's behaviours; the player's events no longer reach them.
    behaviour.reset();
    // The fixture's reference was given up just before; while it was held, the behaviour would
    // outlive the change of controller.
    animator->SetController(PlayerController());
    EXPECT_EQ(events->UpdateMovementCallback.SubscriberCount(), 0u);
    EXPECT_EQ(events->ChangeTransferStateCallback.SubscriberCount(), 0u);
    EXPECT_EQ(events->ChangeSpeedMultiplierCallback.SubscriberCount(), 0u);
}

TEST(PlayerAnimatorAsset, TheShopsControllerHasWhatThePlayerDrives) {
    engine::RegisterAnimationTypes();
    magicshop::RegisterPlayerComponents();
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    // The database is one instance for the whole process, so this root stays in force until the
    // end of the test puts the default back.
    assets.SetRoot(std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets");
    auto controller = assets.Load<engine::AnimatorController>("Player/PlayerAnimator");
    ASSERT_NE(controller, nullptr);
    engine::SceneHarness harness;
    harness.GetScene().AddSystem<engine::AnimationSystem>();
    auto* animator = harness.GetScene().CreateGameObject("Model")->AddComponent<Animator>();
    animator->SetController(controller);
    harness.Step();
    for (const char* p : {"MoveBlend", "IdleStateIndex", "IsTransfer", "SpeedMultiplier"})
        EXPECT_TRUE(animator->HasParameter(p)) << p;
    EXPECT_GE(animator->GetLayerIndex("HandLayer"), 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(animator->GetLayerIndex("HandLayer")), 0);
    EXPECT_NE(animator->GetBehaviour<PlayerAnimatorBehaviour>(), nullptr);
    // Walking shows as the walk state.
    animator->SetFloat("MoveBlend", 1);
    // Setting the parameter does not change the state by itself; the transition is taken when the
    // step evaluates the controller.
    harness.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Walk");
    animator->SetFloat("MoveBlend", 0);
    harness.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_TRUE(harness.GetLog().Texts(engine::LogLevel::Error).empty());
    assets.SetRoot(engine::AssetDatabase::DefaultRoot());
}

}  // namespace
