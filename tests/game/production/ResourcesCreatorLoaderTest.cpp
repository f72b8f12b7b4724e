/*
 * Exercises the loader that turns a configuration into a resource creator. Each test works in a
 * temporary asset folder, supplies the configuration as a file, as a registered object or not at
 * all, and then checks the returned pointer, the registry and the log. A configuration that was
 * found stays registered, so later requests no longer need the file. Creators are not reused: a
 * request builds a new one, which takes the earlier one's place in the registry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/LogCapture.h"
#include "game/production/ProductionComponents.h"
#include "game/production/ResourcesCreatorLoader.h"
#include "tests/kit/generators/GeneratorFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::generators_test;

namespace {

// What looks things up in the registry for the tests.
struct Probe {
} probe;

const std::string kNotFound =
    "Resource creator config not found, create it manually in Assets/Resources/ResourceCreatorConfig";

// The pool's scene with an asset folder of its own, which the test may fill.
class LoaderScene {
public:
    // Must be constructed inside a running test, because the folder is named after the current
    // one. The old root is read before it is replaced, so that the destructor can put it back.
    LoaderScene() : resources(0.1f) {
        RegisterProductionComponents();
        previousRoot_ = AssetDatabase::Instance().Root();
        folder_ = std::filesystem::temp_directory_path() /
                  ("gen-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name; a folder that does not
        // exist is no error.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        AssetDatabase::Instance().SetRoot(folder_);
    }
    // The shared database gets its old root back before the folder goes, so it never points to a
    // deleted one.
    ~LoaderScene() {
        AssetDatabase::Instance().SetRoot(previousRoot_);
        std::filesystem::remove_all(folder_);
    }
    // A copy would restore the root and delete the folder a second time, possibly while the other
    // object still uses them.
    LoaderScene(const LoaderScene&) = delete;
    LoaderScene& operator=(const LoaderScene&) = delete;

    // Takes the text of a JSON object for the fields and replaces any earlier file. The temporary
    // stream closes at the end of the statement, so the file is complete when the method returns.
    void WriteConfig(const std::string& fields) {
        std::ofstream(ConfigFile()) << R"({"type": "ResourcesCreatorConfig", "id": 930001, "fields": )"
                                    << fields << "}";
    }
    // The name is the configuration's resource path, "ResourceCreatorConfig", with the suffix of
    // an asset file.
    std::filesystem::path ConfigFile() const { return folder_ / "ResourceCreatorConfig.asset.json"; }

    // Asks the registry directly, past the loader, so a test can compare what was registered with
    // what the loader returned.
    static std::shared_ptr<ResourcesCreatorConfig> RegisteredConfig() {
        const Probe* caller = &probe;
        std::shared_ptr<ResourcesCreatorConfig> found;
        MC::Instance()->GetSingleComponent(caller, found, false);
        return found;
    }
    static std::shared_ptr<ResourcesCreator> RegisteredCreator() {
        const Probe* caller = &probe;
        std::shared_ptr<ResourcesCreator> found;
        MC::Instance()->GetSingleComponent(caller, found, false);
        return found;
    }

    resources_test::ResourceScene resources;

private:
    std::filesystem::path previousRoot_;
    std::filesystem::path folder_;
};

// Keys and pool kinds differ on purpose: an item taken from "MagicStick" must still report the
// type "Herb", which is its key.
const char* kPotionsAndHerbs =
    R"({"types": {"values": [{"key": {"value": "Potion"}, "value": "MagicPotion"},
                             {"key": {"value": "Herb"}, "value": "MagicStick"}]}})";

}  // namespace

TEST(ResourcesCreatorLoader, WithoutAConfigAnywhereItIsAnErrorAndNoCreator) {
    LoaderScene s;
    LogCapture log;
    // Starts with a real creator, so the null afterwards shows that the failed call cleared the
    // variable.
    std::shared_ptr<ResourcesCreator> creator = ResourcesCreator::Create(PotionsAndHerbs());
    EXPECT_FALSE(ResourcesCreatorLoader::TryLoadResourceCreator(creator));
    EXPECT_EQ(creator, nullptr);
    std::shared_ptr<ResourcesCreatorConfig> config;
    EXPECT_FALSE(ResourcesCreatorLoader::TryLoadConfig(config));
    EXPECT_EQ(config, nullptr);
    // One error from each of the two calls: asking for a creator fails at the same missing
    // configuration as asking for the configuration itself.
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{kNotFound, kNotFound}));
    EXPECT_EQ(log.Size(), 2u);
}

TEST(ResourcesCreatorLoader, TheConfigIsReadFromTheFolderOnceAndEveryRequestMakesANewCreator) {
    LoaderScene s;
    s.WriteConfig(kPotionsAndHerbs);
    LogCapture log;

    std::shared_ptr<ResourcesCreator> first;
    ASSERT_TRUE(ResourcesCreatorLoader::TryLoadResourceCreator(first));
    ASSERT_NE(first, nullptr);
    std::shared_ptr<ResourcesCreatorConfig> registered = LoaderScene::RegisteredConfig();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->ResourcePath(), "ResourceCreatorConfig");
    EXPECT_EQ(LoaderScene::RegisteredCreator(), first);

    // From now on the registry answers: the file is not needed again.
    std::filesystem::remove(s.ConfigFile());
    // The database's own cache has to go along with the file, or it could still answer in place of
    // the registry.
    AssetDatabase::Instance().Clear();
    std::shared_ptr<ResourcesCreator> second;
    ASSERT_TRUE(ResourcesCreatorLoader::TryLoadResourceCreator(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(LoaderScene::RegisteredCreator(), second) << "the newest creator replaces the earlier";
    std::shared_ptr<ResourcesCreatorConfig> config;
    ASSERT_TRUE(ResourcesCreatorLoader::TryLoadConfig(config));
    EXPECT_EQ(config, registered);

    // The first creator is tried as well: being replaced in the registry does not stop it from
    // working for those who still hold it.
    for (const auto& creator : {first, second}) {
        IBaseResource* herb = creator->Get(ResourceType("Herb"));
        ASSERT_NE(herb, nullptr);
        EXPECT_EQ(herb->Type().Value(), "Herb");
    }
    EXPECT_EQ(log.Size(), 0u);
}

TEST(ResourcesCreatorLoader, AConfigAlreadyRegisteredIsUsedWithoutTheFolder) {
    LoaderScene s;
    auto config = std::make_shared<ResourcesCreatorConfig>();
    config->types = std::make_shared<ResourcesCreatorConfig::TypesMap>();
    // Only Potion is mapped, so a failed lookup of Herb shows which map the creator was built
    // from.
    config->types->Add(ResourceType("Potion"), resources_test::kPotionKind);
    MC::Instance()->Add<ResourcesCreatorConfig>(config, SetMode::Force);

    std::shared_ptr<ResourcesCreator> creator;
    ASSERT_TRUE(ResourcesCreatorLoader::TryLoadResourceCreator(creator));
    IBaseResource* potion = nullptr;
    EXPECT_TRUE(creator->TryGet(ResourceType("Potion"), potion));
    LogCapture log;
    EXPECT_FALSE(creator->TryGet(ResourceType("Herb"), potion)) << "built from the registered config's map";
}

TEST(ResourcesCreatorLoader, AConfigWithoutATypesMapGivesNoCreatorSilently) {
    LoaderScene s;
    // Without a "types" field the map pointer stays null. That is enough to refuse a creator, but
    // it is not treated as a missing configuration, so nothing is logged.
    s.WriteConfig("{}");
    LogCapture log;
    std::shared_ptr<ResourcesCreator> creator;
    EXPECT_FALSE(ResourcesCreatorLoader::TryLoadResourceCreator(creator));
    EXPECT_EQ(creator, nullptr);
    std::shared_ptr<ResourcesCreatorConfig> config;
    EXPECT_TRUE(ResourcesCreatorLoader::TryLoadConfig(config)) << "the config itself was found";
    EXPECT_EQ(config->types, nullptr);
    EXPECT_EQ(log.Size(), 0u);
}

TEST(ResourcesCreatorConfig, AnEmptyTypesMapIsPresent) {
    LoaderScene s;
    // An empty list differs from an absent field: the map exists with no entries, and a creator is
    // built that knows no types.
    s.WriteConfig(R"({"types": {"values": []}})");
    std::shared_ptr<ResourcesCreator> creator;
    EXPECT_TRUE(ResourcesCreatorLoader::TryLoadResourceCreator(creator));
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetModule().TypesMatching().Count(), 0u);
}
