#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/registry/MC.h"
#include "engine/base/Clock.h"
#include "engine/base/DevicePlatform.h"
#include "engine/base/LogCapture.h"
#include "engine/storage/Storage.h"
#include "game/bootstrap/LevelDB.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/NpcManager.h"

namespace {

using namespace magicshop;

// The shop level built into the program, headless, with a joystick script that carries books
// from the fireplace to the shelf and then keeps the shopkeeper at the cashbox.
class CustomersLevel : public ::testing::Test {
protected:
    CustomersLevel() {
        MC::RemoveInstance();
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-customers-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::ofstream(directory / "route.json") << kRoute;
        app::AppOptions options;
        options.headless = true;
        options.dataDir = directory.string();
        options.joystickScript = (directory / "route.json").string();
        options.logLevel = app::ConsoleLogLevel::Error;
        session = std::make_unique<app::GameSession>(options, clock);
    }
    ~CustomersLevel() override {
        session.reset();
        MC::RemoveInstance();
        engine::DevicePlatform::Set(engine::DevicePlatform::Kind::Desktop);
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }

    void StepSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            clock->Set(static_cast<double>(++frame) / 60.0);
            session->Step();
        }
    }
    template <typename T>
    T* Registered() {
        T* found = nullptr;
        MC::Instance()->GetSingleComponent(static_cast<const CustomersLevel*>(nullptr), found, false);
        return found;
    }

    // From the start (the origin) to the books fireplace's pick-up zone, wait there while it makes
    // a backpack full of books (the tutorial's quick first cycle); to the books shelf's drop zone,
    // stand still; to the cashbox's serving zone behind the counter and stay there.
    static constexpr const char* kRoute = R"({"steps": [
        {"duration": 2.056, "direction": {"x": -0.4377, "y": 0.8991}},
        {"duration": 14.0, "pressed": false},
        {"duration": 0.861, "direction": {"x": 0.1625, "y": -0.9867}},
        {"duration": 3.5, "pressed": false},
        {"duration": 2.03, "direction": {"x": 0.6897, "y": -0.7241}},
        {"duration": 600, "pressed": false}
    ]})";

    engine::LogCapture log;
    std::filesystem::path directory;
    std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    std::unique_ptr<app::GameSession> session;
    std::int64_t frame = 0;
};

TEST_F(CustomersLevel, CustomersTakeTheBooksFromTheShelfPayAtTheCashboxAndTheCoinsAreSaved) {
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    StepSeconds(0.05);  // the start sequence runs with the first frame
    auto* level = Registered<LevelDB>();
    auto* customers = Registered<NpcManager>();
    auto* cashbox = Registered<CashboxLogic>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(cashbox, nullptr) << "the cashbox is built from the start";
    EXPECT_EQ(level->availableResourceTypes->size(), 1u) << "the books fireplace is built";
    EXPECT_EQ(level->builtResourcesStorage.size(), 1u) << "the books shelf is built";

    StepSeconds(5);
    EXPECT_FALSE(customers->Npcs().empty()) << "a customer came through the portal";
    // The shopkeeper reaches the cashbox about 22 s in; the first customers are served then.
    StepSeconds(40);
    EXPECT_GE(level->cashboxCoins, 4) << "at least one book sold at 4 coins";
    EXPECT_EQ(level->cashboxCoins % 4, 0) << "books only, 4 coins each";
    for (const std::string& e : log.Texts(engine::LogLevel::Error)) ADD_FAILURE() << e;

    // The saved game keeps the coins lying at the cashbox.
    int coins = level->cashboxCoins;
    session->End();
    session.reset();
    MC::RemoveInstance();
    app::AppOptions options;
    options.headless = true;
    options.dataDir = directory.string();
    options.logLevel = app::ConsoleLogLevel::Error;
    auto again = std::make_unique<app::GameSession>(options, std::make_shared<engine::VirtualClock>());
    ASSERT_TRUE(again->Start(error)) << error;
    again->Step();
    auto* restored = Registered<LevelDB>();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->cashboxCoins, coins);
}

}  // namespace
