/*
 * Loads a small level from text and checks that the coin components receive their fields. Objects
 * and components are then looked up by the ids given in the text, and references between them must
 * have turned into live pointers.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "game/coins/CoinsSenderZoneTest.h"
#include "game/coins/PlayerCoinAggregator.h"
#include "game/coins/PlayerCoinSenderZone.h"
#include "tests/game/coins/CoinFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::coins_test;

namespace {

// The coin components as a level file sets them up.
constexpr const char* kCoins = R"({"objects": [
  {"id": 1, "name": "Player",
   "components": [{"type": "PlayerCoinAggregator", "id": 2,
                   "fields": {"coinSenderConfig": {"coinPoolObjectType": "MagicCoin"},
                              "coinRecieverConfig": {"jumpDuration": 0.35},
                              "coinAnchor": 3, "requiredStayTime": 0.75}}],
   "children": [{"id": 3, "name": "CoinAnchor"}]},
  {"id": 10, "name": "Stack", "components": [{"type": "CoinsSenderZoneTest", "id": 11,
     "fields": {"config": {"coinPoolObjectType": "MagicBook"}, "coinSpawnCenter": 12}}],
   "children": [{"id": 12, "name": "Spawn"}]},
  {"id": 20, "name": "PickUp", "components": [{"type": "PlayerCoinSenderZone", "id": 21,
     "fields": {"coinStorageZone": 11}}]}]})";

}  // namespace

TEST(CoinFiles, TheLevelFileSetsUpThePlayersCoinsAndTheZones) {
    CoinScene s;
    RegisterCoinComponents();  // twice is harmless
    SceneLoadResult loaded = SceneFile::LoadText(s.GetScene(), kCoins, "coins.scene.json");
    // The first load error becomes the failure message; the check for an empty list keeps the
    // index valid.
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);

    // The id alone does not prove the type: the cast gives null for a missing object as well as
    // for one of another class.
    auto* player = dynamic_cast<PlayerCoinAggregator*>(s.GetScene().FindByInstanceId(2));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->coinSenderConfig.coinPoolObjectType, PooledObjectType::MagicCoin);
    EXPECT_FLOAT_EQ(player->coinRecieverConfig.jumpDuration, 0.35f);
    // The text gives the anchor as id 3, an object listed after the component that refers to it,
    // so the reference must be resolved even though it points forward.
    ASSERT_NE(player->coinAnchor.Get(), nullptr);
    EXPECT_EQ(player->coinAnchor->GetGameObject().Name(), "CoinAnchor");
    EXPECT_FLOAT_EQ(player->requiredStayTime, 0.75f);

    auto* fountain = dynamic_cast<CoinsSenderZoneTest*>(s.GetScene().FindByInstanceId(11));
    ASSERT_NE(fountain, nullptr);
    // Another kind than the player's, so a field left at its default could not pass both checks.
    EXPECT_EQ(fountain->config.coinPoolObjectType, PooledObjectType::MagicBook);
    ASSERT_NE(fountain->coinSpawnCenter.Get(), nullptr);
    EXPECT_EQ(fountain->coinSpawnCenter->GetGameObject().Name(), "Spawn");

    auto* zone = dynamic_cast<PlayerCoinSenderZone*>(s.GetScene().FindByInstanceId(21));
    ASSERT_NE(zone, nullptr);
    // The reference must lead to the very component found under id 11, not to a copy of it.
    EXPECT_EQ(zone->coinStorageZone.Get(), fountain);
}
