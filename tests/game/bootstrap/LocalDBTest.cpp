/*
 * Checks how LocalDB loads, registers and saves the game's records. InitData reads the save or
 * falls back to defaults and makes the records available through MC; a pause of the application
 * then writes them to disk. Tests that need a restart create a second Run after the first has gone
 * out of scope, with the data directory and the MC instance carried over between them. Results are
 * read from the project data, the registry, the captured log and the save file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BootstrapFixtures.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/LocalDB.h"

using namespace magicshop;
using bootstrap_test::BootstrapTest;
using engine::LogLevel;

namespace {

struct Caller {};

class LocalDBTest : public BootstrapTest {
protected:
    // One run of the game: a scene with its LocalDB, as the start sequence finds it.
    struct Run {
        // Must be declared before db, whose initialiser uses the harness's scene.
        engine::SceneHarness harness;
        LocalDB* db = harness.GetScene().CreateGameObject("LocalDB")->AddComponent<LocalDB>();
    };

    template <typename R>
    static std::shared_ptr<R> Lookup() {
        // The record starts as null and is returned as it is after the lookup, so the tests read a
        // null result as not registered.
        Caller caller;
        std::shared_ptr<R> record;
        MC::Instance()->GetSingleComponent(&caller, record, false);
        return record;
    }
};

TEST_F(LocalDBTest, TheRecordsExistOnlyAfterInitData) {
    Run run;
    EXPECT_EQ(Lookup<LevelDB>(), nullptr);
    LocalDB* self = nullptr;
    Caller caller;
    EXPECT_TRUE(MC::Instance()->GetSingleComponent(&caller, self)) << "registered when created";
    EXPECT_EQ(self, run.db);

    run.db->InitData();
    ProjectData& data = run.db->GetProjectData();
    // Comparing shared pointers compares addresses: the registry must hand out the very object
    // that gets saved, since changes made to a copy would never reach the file.
    EXPECT_EQ(Lookup<LevelDB>(), data.levelDb);
    EXPECT_EQ(Lookup<PlayerDB>(), data.playerDb);
    EXPECT_EQ(Lookup<TutorialDB>(), data.tutorialDb);
    EXPECT_EQ(Lookup<UpgradeDB>(), data.upgradeDb);
}

TEST_F(LocalDBTest, TheFirstStartHasDefaults) {
    Run run;
    run.db->InitData();
    // This message marks a start that read a save, so its absence shows that the values below are
    // defaults.
    EXPECT_EQ(run.harness.GetLog().Count(LogLevel::Log, "loaded data"), 0);
    ProjectData& data = run.db->GetProjectData();
    EXPECT_EQ(data.tutorialDb->tutorialIndex, 0);
    EXPECT_EQ(data.levelDb->buildingsDataDictionary.Count(), 0u);
    EXPECT_EQ(data.levelDb->cashboxCoins, 0);
    EXPECT_EQ(data.playerDb->coins.Value(), 0);
    EXPECT_EQ(data.playerDb->capacity, 0);
    EXPECT_EQ(data.upgradeDb->upgradeLvls.Count(), 0u);
    EXPECT_TRUE(data.levelDb->availableResourceTypes->empty());
}

TEST_F(LocalDBTest, ASecondLocalDBDoesNotReplaceTheFirstUntilItsDataIsInitialised) {
    Run run;
    // Adding a second component only logs a warning and leaves the first one registered; it is
    // InitData that replaces it.
    auto* second = run.harness.GetScene().CreateGameObject("Other")->AddComponent<LocalDB>();
    EXPECT_EQ(
        run.harness.GetLog().Count(LogLevel::Warning, "The object is already registered! magicshop::LocalDB"),
        1);
    second->InitData();
    EXPECT_EQ(Lookup<LocalDB>().get(), second) << "InitData registers with Force";
}

TEST_F(LocalDBTest, PausingSavesAndTheNextStartLoadsIt) {
    {
        // The inner scope ends this run before the next one starts, so the values checked later
        // can come only from the file.
        Run run;
        run.db->InitData();
        ProjectData& data = run.db->GetProjectData();
        data.tutorialDb->tutorialIndex = 3;
        data.levelDb->cashboxCoins = 12;
        data.levelDb->buildingsDataDictionary.Add(101, 0);
        data.playerDb->coins.SetValue(25);
        // Something has to be in the backpack when the game is saved, or finding it empty after
        // loading would prove nothing.
        data.playerDb->storedResourceAmounts.Add(ResourceType("Potion"), 2);
        data.upgradeDb->upgradeLvls.Add(7, 2);
        run.harness.GetScene().ApplicationPause(true);
    }
    ASSERT_FALSE(ReadSave().empty());

    Run next;
    next.db->InitData();
    EXPECT_EQ(next.harness.GetLog().Count(LogLevel::Log, "loaded data"), 1);
    ProjectData& data = next.db->GetProjectData();
    EXPECT_EQ(data.tutorialDb->tutorialIndex, 3);
    EXPECT_EQ(data.levelDb->cashboxCoins, 12);
    EXPECT_EQ(data.levelDb->buildingsDataDictionary.Get(101), 0);
    EXPECT_EQ(data.playerDb->coins.Value(), 25);
    EXPECT_EQ(data.upgradeDb->upgradeLvls.Get(7), 2);
    EXPECT_EQ(data.playerDb->storedResourceAmounts.Count(), 0u) << "the backpack always starts empty";
    // The MC instance survives from the first run, so InitData must have replaced the old player
    // record with the one just loaded.
    EXPECT_EQ(Lookup<PlayerDB>(), data.playerDb);
}

TEST_F(LocalDBTest, OnlyPausingSaves) {
    Run run;
    run.db->InitData();
    // Resuming, running frames and quitting are each tried after InitData, when there is a game
    // that could be saved, and none may create the file.
    run.harness.GetScene().ApplicationPause(false);
    run.harness.StepFrames(3);
    run.harness.GetScene().ApplicationQuit();
    EXPECT_FALSE(engine::Storage::Exists(SavePath()));
}

TEST_F(LocalDBTest, PausingTwiceWithoutChangesWritesTheSameContent) {
    Run run;
    run.db->InitData();
    run.db->GetProjectData().levelDb->storageZonesData[5].Add(ResourceType("Herb"), 4);
    run.db->GetProjectData().playerDb->speed = 3.5f;
    run.harness.GetScene().ApplicationPause(true);
    std::string first = ReadSave();
    run.harness.GetScene().ApplicationPause(false);
    run.harness.GetScene().ApplicationPause(true);
    EXPECT_EQ(ReadSave(), first);
    // ReadSave gives an empty string when there is nothing to read, so two missing files would
    // also compare equal above.
    EXPECT_FALSE(first.empty());
}

TEST_F(LocalDBTest, NegativeCoinCountsOfAHandEditedSaveLoadAsZeroWithAWarning) {
    {
        Run run;
        run.db->InitData();
        ProjectData& data = run.db->GetProjectData();
        // A normal save writes the negative numbers unchanged, which gives the same content as an
        // edited file; the correction happens on loading, where -5 and -3 each become 0 with their
        // own warning.
        data.playerDb->coins.SetValue(-5);
        data.levelDb->cashboxCoins = -3;
        data.tutorialDb->tutorialIndex = 2;
        run.harness.GetScene().ApplicationPause(true);
    }
    Run next;
    next.db->InitData();
    ProjectData& data = next.db->GetProjectData();
    EXPECT_EQ(data.playerDb->coins.Value(), 0);
    EXPECT_EQ(data.levelDb->cashboxCoins, 0);
    EXPECT_EQ(data.tutorialDb->tutorialIndex, 2) << "the rest of the game is kept";
    auto& log = next.harness.GetLog();
    EXPECT_EQ(log.Count(LogLevel::Warning, "The saved wallet holds -5 coins: it is loaded as 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The saved cashbox holds -3 coins: it is loaded as 0"), 1);
}

TEST_F(LocalDBTest, AnUnreadableSaveStartsWithDefaults) {
    // The letter z is not a hex digit, so decoding fails. The start must still go on with default
    // records and register them.
    ASSERT_TRUE(engine::Storage::WriteAllText(SavePath(), "zz"));
    Run run;
    run.db->InitData();
    EXPECT_EQ(run.harness.GetLog().Count(LogLevel::Log, "loaded data"), 0);
    EXPECT_TRUE(run.harness.GetLog().Contains(LogLevel::Warning, "not a valid hex string"));
    EXPECT_EQ(run.db->GetProjectData().tutorialDb->tutorialIndex, 0);
    EXPECT_NE(Lookup<TutorialDB>(), nullptr);
}

TEST_F(LocalDBTest, APauseBeforeTheGameIsLoadedKeepsTheSaveAndItsBackup) {
    {
        Run run;
        run.db->InitData();
        ProjectData& data = run.db->GetProjectData();
        data.playerDb->coins.SetValue(400);
        run.harness.GetScene().ApplicationPause(true);
        // Pausing again after a resume makes a second save, so that a backup exists beside the
        // main file.
        run.harness.GetScene().ApplicationPause(false);
        data.playerDb->coins.SetValue(500);
        data.tutorialDb->tutorialIndex = 2;
        data.levelDb->cashboxCoins = 33;
        run.harness.GetScene().ApplicationPause(true);
    }
    const std::string saved = ReadSave();
    const std::string backup = ReadFile(SavePath() + ".bak");
    ASSERT_FALSE(backup.empty());

    {
        // The app is sent away while the level loads: the start sequence has not run yet.
        Run early;
        // InitData has not been called, so a save here would replace the player's 500 coins with a
        // game that was never loaded. Pausing twice matters because a second wrong save could also
        // push the good game out of the backup.
        early.harness.GetScene().ApplicationPause(true);
        early.harness.GetScene().ApplicationPause(false);
        early.harness.GetScene().ApplicationPause(true);
        // A skipped save does not count as a failed one.
        EXPECT_FALSE(early.db->LastSaveFailed()) << "nothing was to be saved";
    }
    EXPECT_EQ(ReadSave(), saved);
    EXPECT_EQ(ReadFile(SavePath() + ".bak"), backup);

    Run next;
    next.db->InitData();
    ProjectData& data = next.db->GetProjectData();
    EXPECT_EQ(data.playerDb->coins.Value(), 500);
    EXPECT_EQ(data.tutorialDb->tutorialIndex, 2);
    EXPECT_EQ(data.levelDb->cashboxCoins, 33);
}

TEST_F(LocalDBTest, TellsWhetherTheLastSaveWasWritten) {
    Run run;
    run.db->InitData();
    EXPECT_FALSE(run.db->LastSaveFailed());
    // A data directory that is no longer there (a file took its name) cannot be written.
    std::filesystem::remove_all(directory);
    // With a regular file at the directory's path, nothing can be created beneath it, so the save
    // on pausing must fail.
    ASSERT_TRUE(engine::Storage::WriteAllText(directory, "not a directory"));
    run.harness.GetScene().ApplicationPause(true);
    EXPECT_TRUE(run.db->LastSaveFailed());

    run.harness.GetScene().ApplicationPause(false);
    // The file has to go first, because the directory needs the same name.
    std::filesystem::remove(directory);
    std::filesystem::create_directories(directory);
    run.harness.GetScene().ApplicationPause(true);
    // The flag describes the latest attempt only: a save that succeeds clears an earlier failure.
    EXPECT_FALSE(run.db->LastSaveFailed());
    EXPECT_FALSE(ReadSave().empty());
}

}  // namespace
