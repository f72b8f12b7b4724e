#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProcessRunner.h"

namespace app_test {

// The built program (passed in by the build) and a fresh scratch directory per test.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string Binary() { return MAGICSHOP_BINARY; }

    // Runs the program to its end (at most `timeout`).
    ProcessResult Run(const std::vector<std::string>& arguments,
                      std::chrono::seconds timeout = std::chrono::seconds(120),
                      const std::map<std::string, std::string>& env = {}) {
        ChildProcess child(Binary(), arguments, dir, env);
        EXPECT_TRUE(child.Started()) << "cannot start " << Binary();
        return child.Wait(timeout);
    }

    // A headless run with its own data directory and report; the report's JSON.
    nlohmann::json RunHeadless(std::vector<std::string> arguments,
                               const std::string& reportName = "report.json") {
        std::string report = (dir / reportName).string();
        std::vector<std::string> all = {"--headless", "--data-dir",  DataDir(), "--report",
                                        report,       "--log-level", "error"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ProcessResult r = Run(all);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadJson(report);
    }

    std::string DataDir() const { return (dir / "data").string(); }

    std::string WriteText(const std::string& name, const std::string& text) {
        std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

public:
    static nlohmann::json ReadJson(const std::filesystem::path& path) {
        nlohmann::json json = nlohmann::json::parse(ReadFile(path), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << path << " is not JSON";
        return json;
    }

protected:
    // A value of the first level of the shop's player speed upgrade, so that expectations follow
    // the game's data.
    static nlohmann::json PlayerSetting(const std::string& name) {
        nlohmann::json upgrade = ReadJson(std::filesystem::path(MAGICSHOP_SOURCE_DIR) /
                                          "assets/Upgrades/PlayerSpeedUpgrade.asset.json");
        for (const auto& entry : upgrade["fields"]["playerUpgradesData"]["values"])
            if (entry["key"] == 0) return entry["value"][name];
        return {};
    }

    std::filesystem::path dir;
};

}  // namespace app_test
