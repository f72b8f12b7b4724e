/*
 * Checks that setting up the player also sets up its interacter and backpack, and that the
 * backpack's callbacks reach the animator events as a carrying flag. One fixture wires both
 * components to the player before Setup; the other leaves them out, and Setup must then warn and
 * carry on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/LogCapture.h"
#include "game/player/PlayerBackpack.h"
#include "game/player/PlayerStorageInteracter.h"
#include "PlayerFixtures.h"

using namespace magicshop;

namespace {

// The player with its backpack and interacter, as the level file gives them.
class PlayerWithBackpack : public player_test::PlayerScene {
protected:
    PlayerWithBackpack() {
        engine::GameObject& p = player->GetGameObject();
        engine::GameObject* anchor = harness.GetScene().CreateGameObject("BackpackAnchor", &p.GetTransform());
        bag = p.AddComponent<PlayerBackpack>();
        bag->defaultPatternPreferences.center.Reset(&anchor->GetTransform());
        hands = p.AddComponent<PlayerStorageInteracter>();
        hands->storageZone.Reset(bag);
        // The backpack itself gets no capacity here; the test expects this 4 to reach it through
        // the interacter during Setup.
        hands->capacity = 4;
        player->backpack.Reset(bag);
        player->interacter.Reset(hands);
    }
    PlayerBackpack* bag = nullptr;
    PlayerStorageInteracter* hands = nullptr;
};

}  // namespace

TEST_F(PlayerWithBackpack, SetupInitialisesTheInteracterAndFollowsTheBackpack) {
    SetupPlayer();
    EXPECT_EQ(bag->Capacity(), 4) << "the interacter sets the backpack up with its capacity";
    std::vector<bool> carrying;
    player->AnimatorEvents()->ChangeTransferStateCallback.Subscribe([&](bool c) { carrying.push_back(c); });
    // The callbacks are raised by hand with no item moved, so the flag has to come from the
    // backpack's contents and not from which callback was raised.
    bag->ReceivedCallback().Invoke();
    bag->SentCallback().Invoke();
    EXPECT_EQ(carrying, (std::vector<bool>{false, false})) << "an empty backpack carries nothing";
    player->Setup();  // a second set-up must not double the backpack's subscriptions
    carrying.clear();
    // Subscribes afresh after the second set-up. One call must then give one entry; a doubled
    // backpack subscription would give two.
    player->AnimatorEvents()->ChangeTransferStateCallback.Subscribe([&](bool c) { carrying.push_back(c); });
    bag->ReceivedCallback().Invoke();
    EXPECT_EQ(carrying.size(), 1u);
}

class PlayerAlone : public player_test::PlayerScene {};

TEST_F(PlayerAlone, WithoutBackpackOrInteracterSetupWarnsAndMovementStillWorks) {
    // Has to exist before the set-up, so that it catches the warnings given there.
    engine::LogCapture log;
    SetupPlayer();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Player has no backpack."), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Player has no interacter."), 1);
    EXPECT_NE(player->MovementController(), nullptr);
}
