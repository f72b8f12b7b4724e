#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/PlatformSdks.h"
#include "engine/sdk/SdkDispatchSystem.h"
#include "engine/storage/Storage.h"
#include "engine/testing/SceneHarness.h"

namespace sdk_test {

// A fresh data directory and a scene on a virtual clock (quarter-second frames) for each test;
// the SDKs are installed by the test with the settings it needs.
class SdkTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-sdk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        engine::Storage::SetPersistentDataPath(directory);
        harness = std::make_unique<engine::SceneHarness>(kFrame);
    }
    void TearDown() override {
        harness.reset();
        sdks.reset();
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }

    engine::PlatformSdks& Install(engine::PlatformSdkConfig config = {}, std::uint64_t seed = 7) {
        sdks = std::make_shared<engine::PlatformSdks>(seed, std::move(config));
        engine::SdkDispatchSystem::Install(harness->GetScene(), sdks);
        return *sdks;
    }

    // The lines of an SDK log without their time stamps.
    std::vector<std::string> Lines(const std::string& file) const { return ReadLines(file, false); }
    // The lines with their "t=..." stamps.
    std::vector<std::string> StampedLines(const std::string& file) const { return ReadLines(file, true); }

    std::vector<std::string> ReadLines(const std::string& file, bool stamped) const {
        std::vector<std::string> lines;
        std::string path = engine::Storage::Combine(engine::Storage::Combine(directory, "sdk"), file);
        if (!engine::Storage::Exists(path)) return lines;
        engine::Storage::ReadAllLines(path, lines);
        if (!stamped)
            for (auto& line : lines) line = line.substr(line.find(' ') + 1);
        return lines;
    }

    std::string directory;
    std::unique_ptr<engine::SceneHarness> harness;
    std::shared_ptr<engine::PlatformSdks> sdks;
};

}  // namespace sdk_test
