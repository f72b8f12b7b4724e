#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/base/DevicePlatform.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/sdk/SdkDispatchSystem.h"
#include "engine/storage/Storage.h"
#include "engine/testing/SceneHarness.h"
#include "services/ads/AppLovinWrapper.h"
#include "services/analytics/FirebaseInitializer.h"

namespace services_test {

// Settings that make the timeline easy to follow with quarter-second frames: the platform is
// ready after 0.5 s, the ad SDK 1 s later (t = 1.5), every load takes 1 s.
inline engine::PlatformSdkConfig QuickSdks() {
    engine::PlatformSdkConfig config;
    config.readiness.delaySeconds = 0.5;
    config.ads.initDelaySeconds = 1.0;
    config.ads.loadDelaySeconds = 1.0;
    config.ads.fillRate = 1.0;
    config.ads.interstitialSeconds = 10.0;
    config.ads.rewardedSeconds = 5.0;
    config.notifications.localStartTime = "2024-05-01 10:00:00";
    return config;
}

// A fresh run for each test: a new registry, the services' statics as at process start, an empty
// data directory, a mobile platform (the services really send), and a scene on a virtual clock.
class ServicesTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        Fresh();
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        engine::Storage::SetPersistentDataPath(directory);
        engine::DevicePlatform::Set(engine::DevicePlatform::Kind::Mobile);
        harness = std::make_unique<engine::SceneHarness>(kFrame);
        harness->GetScene().MakeActive();
    }
    void TearDown() override {
        harness.reset();
        Fresh();
        sdks.reset();
        engine::DevicePlatform::Set(engine::DevicePlatform::Kind::Desktop);
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }
    static void Fresh() {
        magicshop::MC::RemoveInstance();
        magicshop::FirebaseInitializer::ResetForNewRun();
        magicshop::AppLovinWrapper::ResetForNewRun();
    }

    engine::PlatformSdks& Install(engine::PlatformSdkConfig config = QuickSdks(), std::uint64_t seed = 5) {
        sdks = std::make_shared<engine::PlatformSdks>(seed, std::move(config));
        engine::SdkDispatchSystem::Install(harness->GetScene(), sdks);
        return *sdks;
    }

    // A component created as a scene file creates it: its settings are in place before Awake.
    template <typename T>
    T* Add(const std::string& objectName, const std::function<void(T&)>& configure = {}) {
        engine::Scene& scene = harness->GetScene();
        scene.BeginLoad();
        T* component = scene.CreateGameObject(objectName)->AddComponent<T>();
        if (configure) configure(*component);
        scene.EndLoad();
        return component;
    }

    // The lines of an SDK log, without their time stamps.
    std::vector<std::string> Lines(const std::string& file) const {
        std::vector<std::string> lines;
        for (auto& line : StampedLines(file)) lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
    std::vector<std::string> StampedLines(const std::string& file) const {
        std::vector<std::string> lines;
        std::string path = engine::Storage::Combine(engine::Storage::Combine(directory, "sdk"), file);
        if (engine::Storage::Exists(path)) engine::Storage::ReadAllLines(path, lines);
        return lines;
    }
    int CountLines(const std::string& file, const std::string& text) const {
        auto lines = Lines(file);
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    // The time stamps of the lines equal to `text`.
    std::vector<double> TimesOf(const std::string& file, const std::string& text) const {
        std::vector<double> times;
        for (const auto& line : StampedLines(file)) {
            size_t space = line.find(' ');
            if (line.substr(space + 1) == text) times.push_back(std::stod(line.substr(2, space - 2)));
        }
        return times;
    }

    std::string directory;
    std::unique_ptr<engine::SceneHarness> harness;
    std::shared_ptr<engine::PlatformSdks> sdks;
};

}  // namespace services_test
