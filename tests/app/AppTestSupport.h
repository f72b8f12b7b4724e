#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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

// A directory that exists and that this process cannot write in: one of ours made read-only, or
// for root, whom permissions do not stop, the kernel's /sys. Empty when there is none.
inline std::string UnwritableDirectory(const std::filesystem::path& scratch) {
    auto writable = [](const std::filesystem::path& directory) {
        std::filesystem::path probe = directory / "probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    };
    std::filesystem::path own = scratch / "read-only";
    std::filesystem::create_directories(own);
    using std::filesystem::perms;
    std::filesystem::permissions(own, perms::owner_read | perms::owner_exec);
    if (!writable(own)) return own.string();
    if (std::filesystem::is_directory("/sys") && !writable("/sys")) return "/sys";
    return "";
}

}  // namespace app_test
