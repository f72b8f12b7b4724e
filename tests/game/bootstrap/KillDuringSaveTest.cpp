// The app can be killed at any moment, also in the middle of writing the saved game. A child
// process saves a large game over and over and is killed at random moments; every time, the game
// loads whole and no older than the last save that completed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "BootstrapFixtures.h"
#include "core/saveload/SLComponent.h"
#include "engine/base/LogCapture.h"
#include "game/bootstrap/ProjectData.h"

using namespace magicshop;
using bootstrap_test::BootstrapTest;

namespace {

// About 100 KB on disk: a save takes long enough (tens of milliseconds in a sanitizer build) for
// kills to land in every part of it.
constexpr int kBuildings = 100;
constexpr int kStorages = 100;
constexpr int kKinds = 6;
constexpr int kUpgrades = 50;

// A large game in which every counter holds `mark`, so that a mixture of two saves shows.
ProjectData LargeGame(int mark) {
    ProjectData data;
    data.levelDb = std::make_shared<LevelDB>();
    data.playerDb = std::make_shared<PlayerDB>();
    data.tutorialDb = std::make_shared<TutorialDB>();
    data.upgradeDb = std::make_shared<UpgradeDB>();
    data.levelDb->currentIndex = mark;
    data.levelDb->cashboxCoins = mark;
    for (int b = 0; b < kBuildings; ++b) data.levelDb->buildingsDataDictionary.Add(1000 + b, mark);
    for (int s = 0; s < kStorages; ++s) {
        auto& kinds = data.levelDb->storageZonesData[2000 + s];
        for (int k = 0; k < kKinds; ++k) kinds.Add(ResourceType("Resource_" + std::to_string(k)), mark);
    }
    for (int u = 0; u < kUpgrades; ++u) data.upgradeDb->upgradeLvls.Add(u, mark);
    data.playerDb->coins.SetValue(mark);
    data.tutorialDb->tutorialIndex = mark;
    return data;
}

// The mark of a loaded game, or -1 when its counters disagree.
int MarkOf(const ProjectData& data) {
    const int mark = data.levelDb->currentIndex;
    bool same = data.levelDb->cashboxCoins == mark && data.playerDb->coins.Value() == mark &&
                data.tutorialDb->tutorialIndex == mark &&
                data.levelDb->buildingsDataDictionary.Count() == static_cast<size_t>(kBuildings) &&
                data.levelDb->storageZonesData.Count() == static_cast<size_t>(kStorages) &&
                data.upgradeDb->upgradeLvls.Count() == static_cast<size_t>(kUpgrades);
    for (const auto& [id, coins] : data.levelDb->buildingsDataDictionary) same = same && coins == mark;
    for (const auto& [id, kinds] : data.levelDb->storageZonesData) {
        same = same && kinds.Count() == static_cast<size_t>(kKinds);
        for (const auto& [kind, count] : kinds) same = same && count == mark;
    }
    for (const auto& [id, level] : data.upgradeDb->upgradeLvls) same = same && level == mark;
    return same ? mark : -1;
}

// What the saving child reports: that it begins a save, or that a save completed.
struct Report {
    enum Kind : int { Starting = 0, Completed = 1 };
    int kind;
    int mark;
};

// Saves games marked first, first + 1, ... reporting each save's start and completion.
[[noreturn]] void SaveForever(int first, int report) {
    for (int mark = first;; ++mark) {
        ProjectData data = LargeGame(mark);
        Report starting{Report::Starting, mark};
        if (::write(report, &starting, sizeof starting) != sizeof starting) ::_exit(2);
        if (SLComponent::Instance()->TrySave(data)) {
            Report completed{Report::Completed, mark};
            if (::write(report, &completed, sizeof completed) != sizeof completed) ::_exit(2);
        }
    }
}

using Clock = std::chrono::steady_clock;

class KillDuringSaveTest : public BootstrapTest {
protected:
    // True while the atomic write of the saved file has its temporary file open.
    bool WritingTheFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            if (entry.path().filename().string().rfind(".vemraconfig.slsy.tmp.", 0) == 0) return true;
        return false;
    }
};

TEST_F(KillDuringSaveTest, TheGameNeverLoadsWorseThanTheLastCompletedSave) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int loaded = -1;  // the mark of the game as last loaded
    int savesCompleted = 0;
    int replacedButNotReported = 0;
    int killedWhileWritingTheFile = 0;  // a temporary file of the atomic write was left behind
    engine::LogCapture log;

    for (int round = 0; round < 40; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(loaded + 1, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);

        int lastCompleted = -1;
        int starts = 0;
        Clock::time_point firstStart{};
        Clock::duration saveDuration{};
        auto drain = [&] {
            Report report{};
            while (::read(pipeEnds[0], &report, sizeof report) == sizeof report) {
                if (report.kind == Report::Starting) {
                    if (++starts == 1) firstStart = Clock::now();
                } else {
                    if (lastCompleted < 0) saveDuration = Clock::now() - firstStart;
                    lastCompleted = report.mark;
                    ++savesCompleted;
                }
            }
        };
        // Let one save complete (its length is the scale of the kill moment), then kill the next
        // one: on even rounds at any moment of it, on odd rounds while it writes the file.
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
        while ((lastCompleted < 0 || starts < 2) && Clock::now() < giveUp) {
            drain();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const auto budget = std::chrono::duration_cast<std::chrono::microseconds>(saveDuration * 1.2);
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(
                static_cast<long long>(unit(random) * static_cast<double>(budget.count()))));
        } else {
            const Clock::time_point end = Clock::now() + budget * 2;
            while (!WritingTheFile() && Clock::now() < end) {
            }
            std::this_thread::sleep_for(
                std::chrono::microseconds(static_cast<long long>(unit(random) * 300)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child saved until it was killed";
        drain();
        ::close(pipeEnds[0]);
        ASSERT_GE(lastCompleted, 0) << "round " << round << ": no save completed";
        if (WritingTheFile()) ++killedWhileWritingTheFile;

        ProjectData data;
        ASSERT_TRUE(SLComponent::Instance()->TryLoad(data)) << "round " << round;
        const int now = MarkOf(data);
        EXPECT_GE(now, lastCompleted)
            << "round " << round << ": loaded an older game than the last completed save";
        EXPECT_LE(now, lastCompleted + 1) << "round " << round << ": a mixture or a game never saved";
        if (now > lastCompleted) ++replacedButNotReported;
        loaded = now;
    }
    EXPECT_EQ(log.Size(), 0u) << "every load found a whole file: no warning, no backup needed";
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
    EXPECT_GT(killedWhileWritingTheFile, 0) << "some kills must land inside the file write";
    RecordProperty("saves_completed", savesCompleted);
    RecordProperty("killed_while_writing_the_file", killedWhileWritingTheFile);
    RecordProperty("killed_between_replacing_and_reporting", replacedButNotReported);
}

}  // namespace
