/*
 * Loads a station from scene text and the creator configuration from the asset folder, and checks
 * that both arrive with the expected fields and references. The numeric ids in the scene text link
 * components to each other and also let the test find them after loading. Component registration
 * runs before each load, because the loaded data names its types as text. The first test then runs
 * the loaded station, which shows that the references work and not only that they are set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/pool/PooledObjectType.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/ui/Image.h"
#include "game/production/GeneratorProgressBar.h"
#include "game/production/ProductionComponents.h"
#include "game/production/RandomResourceGenerator.h"
#include "game/production/ResourcesCreatorConfig.h"
#include "game/production/ResourcesCreatorLoader.h"
#include "kit/generators/ResourcesDestroyer.h"
#include "tests/kit/generators/GeneratorFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::generators_test;

namespace {

// A station as the level file sets it up: a generator with its spawn point and a progress bar
// with its two images, a random generator, and a destroyer.
constexpr const char* kStation = R"({"objects": [
  {"id": 1, "name": "Fireplace",
   "components": [{"type": "CommonResourceGenerator", "id": 2,
                   "fields": {"generatingType": {"value": "Potion"}, "generationDuration": 4.5,
                              "spawnPoint": 3}}],
   "children": [
     {"id": 3, "name": "Spawn", "transform": {"position": {"x": 1, "y": 2, "z": 3}}},
     {"id": 4, "name": "Bar",
      "components": [{"type": "GeneratorProgressBar", "id": 5,
                      "fields": {"generator": 2, "progressBar": 7, "finishImage": 9}}],
      "children": [
        {"id": 6, "name": "Fill", "components": [{"type": "Image", "id": 7}]},
        {"id": 8, "name": "Done", "components": [{"type": "Image", "id": 9}]}]}]},
  {"id": 10, "name": "Lottery",
   "components": [{"type": "RandomResourceGenerator", "id": 11,
                   "fields": {"generationDuration": 2,
                              "generatingTypesPool": [{"value": "Potion"}, {"value": "Herb"}]}}]},
  {"id": 12, "name": "Trash",
   "components": [{"type": "ResourcesDestroyer", "id": 13,
                   "fields": {"acceptedResourcesTypes": [{"value": "Potion"}], "resourceJumpDuration": 0.3,
                              "jumpOffset": {"x": 0, "y": 1, "z": 0}}}]}]})";

}  // namespace

TEST(ProductionFiles, TheLevelFileSetsUpGeneratorsBarsAndDestroyers) {
    // Half-second frames, so that the 4.5 s duration in the text falls on a whole number of
    // frames.
    GeneratorScene s(0.5f);
    RegisterProductionComponents();
    SceneLoadResult loaded = SceneFile::LoadText(s.GetScene(), kStation, "station.scene.json");
    // Stops here on a failed load, with its first error as the message, since everything below
    // depends on the loaded objects.
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);

    // The cast gives null both when no object has the id and when the id belongs to another type,
    // so the assertion after it covers either case.
    auto* generator = dynamic_cast<CommonResourceGenerator*>(s.GetScene().FindByInstanceId(2));
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->generatingType.Value(), "Potion");
    EXPECT_FLOAT_EQ(generator->generationDuration, 4.5f);
    // The text gives the id of the object Spawn, 3, not of a component on it, and the reference
    // still resolves.
    ASSERT_NE(generator->spawnPoint.Get(), nullptr);
    EXPECT_EQ(generator->spawnPoint->GetGameObject().Name(), "Spawn");

    auto* bar = dynamic_cast<GeneratorProgressBar*>(s.GetScene().FindByInstanceId(5));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->generator.Get(), generator);
    // Ids 7 and 9 are the Image components; their names are read from the objects that carry them,
    // 6 and 8.
    EXPECT_EQ(bar->progressBar->GetGameObject().Name(), "Fill");
    EXPECT_EQ(bar->finishImage->GetGameObject().Name(), "Done");

    auto* random = dynamic_cast<RandomResourceGenerator*>(s.GetScene().FindByInstanceId(11));
    ASSERT_NE(random, nullptr);
    ASSERT_EQ(random->generatingTypesPool.size(), 2u);
    EXPECT_EQ(random->generatingTypesPool[1].Value(), "Herb");

    auto* destroyer = dynamic_cast<ResourcesDestroyer*>(s.GetScene().FindByInstanceId(13));
    ASSERT_NE(destroyer, nullptr);
    // The matchers are not in the text: they come from acceptedResourcesTypes, which has one
    // entry.
    ASSERT_EQ(destroyer->GetAcceptedMatchers()->size(), 1u);
    EXPECT_FLOAT_EQ(destroyer->resourceJumpDuration, 0.3f);
    EXPECT_FLOAT_EQ(destroyer->jumpOffset.y, 1.0f);

    // The loaded station works: the bar follows the generator once both run.
    s.Step();
    // The creator is not part of the text, so it has to be handed over before the generator can
    // make anything.
    generator->Init(s.creator);
    generator->StartGenerating();
    // Nine frames of 0.5 s make exactly 4.5 s, so the first cycle has just ended and the next one
    // stands at 0.
    s.StepFrames(9);
    EXPECT_TRUE(bar->progressBar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bar->finishImage->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(bar->progressBar->fillAmount, 0);  // 4.5 s rounded up to 5 frames: a new cycle
    // A direct call makes an item at once, outside the cycle. Its z of 3 is that of the spawn
    // point at (1, 2, 3), so the loaded reference decides where items appear.
    Vector3 made = generator->Generate()->CacheTransform()->Position();
    EXPECT_FLOAT_EQ(made.z, 3);
}

TEST(ProductionFiles, TheGamesCreatorConfigMapsEveryItemKindToItsPool) {
    RegisterProductionComponents();
    AssetDatabase& assets = AssetDatabase::Instance();
    // The database is one shared instance, so the root is set here instead of relying on what it
    // was before.
    assets.SetRoot(AssetDatabase::DefaultRoot());
    auto config = assets.Load<ResourcesCreatorConfig>(ResourcesCreatorLoader::ConfigResourcePath);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->types, nullptr);
    EXPECT_EQ(config->types->Count(), 10u);
    // In the game's own data each key is spelled like the pool kind it maps to, so an entry that
    // points to the wrong pool fails here. The type does not demand this: the loader tests map
    // "Potion" to "MagicPotion".
    for (const auto& [type, kind] : *config->types) EXPECT_EQ(type.Value(), PooledObjectTypeName(kind));
    // The count and the loop do not say which kinds are present, so two are looked up by name.
    ASSERT_TRUE(config->types->ContainsKey(ResourceType("MagicPotion")));
    ASSERT_TRUE(config->types->ContainsKey(ResourceType("MagicBook")));
}
