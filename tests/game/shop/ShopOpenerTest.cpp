#include <gtest/gtest.h>

#include <vector>

#include "core/registry/MC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/player/Player.h"
#include "game/ui/ShopOpenerTriggerListener.h"
#include "game/ui/UIController.h"

using namespace magicshop;

namespace {

// The shop's trigger volume (1 x 1 around the origin) and a player body that starts left of it.
// The player is not set up: only its moving flag matters here, driven by StartMove / EndMove.
class ShopOpenerTest : public ::testing::Test {
protected:
    ShopOpenerTest() {
        MC::RemoveInstance();
        harness.GetScene().MakeActive();
        auto* ui = harness.GetScene().CreateGameObject("UI")->AddComponent<UIController>();
        ui->stateObjects.Add(UIState::Shop, {});
        ui->StateChanged.Subscribe([this](UIState state) { raised.push_back(state); });
        engine::GameObject* shop = harness.GetScene().CreateGameObject("Shop");
        shop->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        shop->AddComponent<ShopOpenerTriggerListener>();
        engine::GameObject* body = harness.GetScene().CreateGameObject("Player");
        body->GetTransform().SetPosition({-3, 0, 0});
        rb = body->AddComponent<engine::Rigidbody>();
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        player = body->AddComponent<Player>();
        harness.Step();  // the opener starts
    }
    ~ShopOpenerTest() override { MC::RemoveInstance(); }

    void Walk(float vx) {
        player->StartMove();
        rb->SetVelocity({vx, 0, 0});
    }
    void Stop() {
        rb->SetVelocity({0, 0, 0});
        player->EndMove();
    }
    float X() const { return player->GetTransform().Position().x; }
    void StepUntilX(float x) {
        for (int i = 0; i < 1000 && (X() - x) * (X() - x) > 0.0025f; ++i) harness.Step();
    }

    engine::SceneHarness harness{0.02f};
    engine::Rigidbody* rb = nullptr;
    Player* player = nullptr;
    std::vector<UIState> raised;
};

TEST_F(ShopOpenerTest, WalkingThroughWithoutStoppingNeverOpensTheShop) {
    Walk(5);
    harness.StepFrames(100);  // 10 units: in and out again
    ASSERT_GT(X(), 2);
    Stop();
    harness.StepFrames(10);
    EXPECT_TRUE(raised.empty());
}

TEST_F(ShopOpenerTest, StoppingInsideOpensTheShopOncePerEntry) {
    Walk(5);
    StepUntilX(0);
    harness.StepFrames(3);
    EXPECT_TRUE(raised.empty());
    Stop();
    harness.StepFrames(5);
    EXPECT_EQ(raised, (std::vector<UIState>{UIState::Shop}));
    harness.StepFrames(30);  // standing on: the wait has ended
    EXPECT_EQ(raised.size(), 1u);

    // Out and back in, stopping again: one more opening.
    Walk(5);
    harness.StepFrames(60);
    ASSERT_GT(X(), 2);
    Walk(-5);
    StepUntilX(0);
    Stop();
    harness.StepFrames(5);
    EXPECT_EQ(raised, (std::vector<UIState>{UIState::Shop, UIState::Shop}));
}

TEST_F(ShopOpenerTest, StoppingAfterLeavingDoesNotOpenTheShop) {
    Walk(5);
    harness.StepFrames(100);
    ASSERT_GT(X(), 2);
    Stop();  // stands still outside: the wait was stopped when it left
    harness.StepFrames(10);
    EXPECT_TRUE(raised.empty());
}

// A player already standing still when it arrives (pushed in) opens the shop at the entry.
TEST_F(ShopOpenerTest, PlayerStandingStillWhenEnteringOpensAtOnce) {
    rb->SetVelocity({5, 0, 0});  // moved by something else, not walking
    for (int i = 0; i < 200 && raised.empty(); ++i) harness.Step();
    ASSERT_EQ(raised.size(), 1u);
    // Contact begins at x = -0.8 (edge -0.5, radius 0.3); 0.1 per step: opened within a step of it.
    EXPECT_LE(X(), -0.65f);
}

TEST_F(ShopOpenerTest, BodiesWithoutAPlayerAreIgnored) {
    engine::GameObject* customer = harness.GetScene().CreateGameObject("Customer");
    customer->GetTransform().SetPosition({3, 0, 0});
    customer->AddComponent<engine::Rigidbody>()->SetVelocity({-5, 0, 0});
    customer->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    harness.StepFrames(30);
    customer->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    harness.StepFrames(10);
    EXPECT_TRUE(raised.empty());
}

}  // namespace
