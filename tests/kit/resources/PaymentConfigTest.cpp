/*
 * Loads payment and resource-type settings from small JSON asset files and checks the values and
 * the waiting time worked out from them. Both tests register the resource types, point the asset
 * database at a temporary folder, write one file there and load it by its short name. The database
 * is a shared singleton, so the folder object puts the earlier root back when the test ends.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/ResourceTypesConfig.h"
#include "kit/resources/ResourcesRegistration.h"

using namespace engine;
using namespace magicshop;

namespace {

// An asset folder for one test.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-payment-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the path is read from that string afterwards.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
        previous_ = AssetDatabase::Instance().Root();
        AssetDatabase::Instance().SetRoot(path_);
    }
    ~Folder() {
        // The root goes back before the folder is deleted, so the database is not left pointing at
        // a removed directory.
        AssetDatabase::Instance().SetRoot(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(path_ / name) << text; }

private:
    std::filesystem::path path_, previous_;
};

}  // namespace

TEST(PaymentConfig, IsReadFromItsAssetFileAndShrinksTheWaitWithinItsBounds) {
    RegisterResourceTypes();
    Folder folder;
    folder.Write("Payment.asset.json",
                 R"({"type": "PaymentConfig", "id": 5, "fields": {"defaultCooldownTime": 1.0,
        "stepProgression": 0.1, "minCooldownTime": 0.3, "resourceJumpDuration": 0.4}})");
    auto config = AssetDatabase::Instance().Load<PaymentConfig>("Payment");
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->DefaultCooldownTime(), 1.0f);
    EXPECT_FLOAT_EQ(config->StepProgression(), 0.1f);
    EXPECT_FLOAT_EQ(config->MinCooldownTime(), 0.3f);
    EXPECT_FLOAT_EQ(config->ResourceJumpDuration(), 0.4f);

    // Seven moved items give 1.0 - 7 * 0.1 = 0.3, exactly the minimum. Fifty would fall far below
    // and stay at 0.3, while -3 would give 1.3 but is held at the default 1.0.
    struct Case {
        int moved;
        float wait;
    } cases[] = {{0, 1.0f}, {1, 0.9f}, {5, 0.5f}, {7, 0.3f}, {50, 0.3f}, {-3, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(config->CooldownAfter(c.moved), c.wait, 1e-6f) << c.moved << " moved";

    // Bounds the wrong way round: the lower one wins.
    config->minCooldownTime = 2.0f;
    EXPECT_FLOAT_EQ(config->CooldownAfter(0), 2.0f);
}

TEST(ResourceTypesConfig, ListsTheKnownKindsByName) {
    RegisterResourceTypes();
    Folder folder;
    folder.Write("Types.asset.json", R"({"type": "ResourceTypesConfig", "id": 6, "fields": {"typesList":
        {"values": [{"key": "Potion", "value": 1}, {"key": "Herb", "value": 2}]}}})");
    auto config = AssetDatabase::Instance().Load<ResourceTypesConfig>("Types");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->typesList.Get("Herb"), 2);
    // Herb sorts before Potion, so finding Potion first shows that the entries keep the order of
    // the file.
    EXPECT_EQ(config->typesList.begin()->first, "Potion");
    EXPECT_EQ(ResourceTypesConfig::AssetFileName, "ResourceTypesConfigAsset.asset");
}
