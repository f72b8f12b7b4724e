/*
 * Runs DebuggerComponent inside a test scene and checks how scene events steer the one log that
 * the whole process shares. Creating the component starts the log in the persistent data
 * directory, the first frame runs Start, and a pause after that, or quitting, stops the log for
 * good. Because RunLog, the data path and the current identity are global, the fixture sets them
 * up before each test and puts them back afterwards. The clock is the real one here, so tests
 * compare the text around the times instead of whole files.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/debug/DebuggerComponent.h"
#include "engine/base/Log.h"
#include "engine/testing/SceneHarness.h"
#include "tests/core/debug/DebugFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::debug_test;

namespace {

// A scene whose persistent data directory is a scratch one, with the process's log forgotten
// before and after, as if each test were a run of its own.
struct DebuggerTest : ::testing::Test {
    // Declared first and so destroyed last, after the scene that holds the component.
    ScratchDirectory directory;
    QuietLog quiet;
    SceneHarness harness;
    std::string path = directory.File("Debugger.txt");

    DebuggerTest() {
        // An earlier user of the process's log would otherwise make the next Init a refused second
        // one. The data path and identity are set here because the log takes them up when a
        // component is created.
        DebuggerComponent::RunLog().Reset();
        Storage::SetPersistentDataPath(directory.Path());
        AppIdentity identity;
        identity.version = "2.0";
        AppIdentity::SetCurrent(identity);
    }
    ~DebuggerTest() override {
        // The destructor's body runs before the members are destroyed, so the log has let go of
        // its file by the time the scratch directory is removed.
        DebuggerComponent::RunLog().Reset();
        Storage::SetPersistentDataPath("");
        AppIdentity::SetCurrent(AppIdentity());
    }

    // Creates the component as a scene load would. Its settings are assigned before EndLoad
    // because the log is already running when this returns, without any frame having passed.
    DebuggerComponent* Place(bool keepOldVersion = true) {
        GameObject* object = harness.GetScene().CreateGameObject("Debugger");
        harness.GetScene().BeginLoad();
        auto* debugger = object->AddComponent<DebuggerComponent>();
        debugger->keepOldVersion = keepOldVersion;
        harness.GetScene().EndLoad();
        return debugger;
    }
    // Leaves out the line break and the time, which are not known in advance, and begins at the
    // space before the level.
    std::string Entry(const std::string& text) const { return " Log\n" + text + "\n\n"; }
    bool FileHas(const std::string& text) const { return ReadFile(path).find(text) != std::string::npos; }
};

}  // namespace

TEST_F(DebuggerTest, CreatedComponentCopiesEveryMessageIntoDebuggerTxtInTheDataDirectory) {
    WriteFile(path, "previous run\n");
    DebuggerComponent* debugger = Place();
    EXPECT_EQ(debugger->Path(), path);
    EXPECT_EQ(DebuggerComponent::Instance(), debugger);
    EXPECT_TRUE(DebuggerComponent::RunLog().IsFollowing());
    EXPECT_FALSE(debugger->State());

    Log::Info("Customer arrived");
    std::string file = ReadFile(path);
    // Stops at "Date=", after which the real time follows. Only the version was set in the
    // identity, so the other unset values read "-".
    std::string start =
        "\nprevious run\n\nProduct=magicshop Company=- Installer=- Version=2.0 Build=- Engine=- Date=";
    EXPECT_EQ(file.substr(0, start.size()), start);
    EXPECT_EQ(file.substr(file.size() - Entry("Customer arrived").size()), Entry("Customer arrived"));
    EXPECT_EQ(DebuggerComponent::RunLog().Waiting(), "");
}

// Start initialises again, but the log is already running, so the file stays byte for byte the
// same and no second header is written. What does change is State, which is false until Start has
// run.
TEST_F(DebuggerTest, StartRunsInitialisationAgainWithoutEffect) {
    Place(false);
    Log::Info("before start");
    std::string before = ReadFile(path);
    harness.Step();  // Start
    EXPECT_TRUE(DebuggerComponent::Instance()->State());
    EXPECT_EQ(ReadFile(path), before);
    Log::Info("after start");
    std::string file = ReadFile(path);
    EXPECT_EQ(file.compare(0, before.size(), before), 0);
    EXPECT_EQ(file.substr(file.size() - Entry("after start").size()), Entry("after start"));
    // One more entry: a line break and the 19 characters of the time, then the rest.
    EXPECT_EQ(file.size(), before.size() + 20 + Entry("after start").size());
    EXPECT_EQ(file.find("Product="), file.rfind("Product="));  // one header
}

TEST_F(DebuggerTest, TheLogIsOnePerProcessSoASecondComponentAddsNoHeaderNorFile) {
    Place(false);
    GameObject* other = harness.GetScene().CreateGameObject("Second");
    harness.GetScene().BeginLoad();
    auto* second = other->AddComponent<DebuggerComponent>();
    // The second component's file name has no effect, since the log already belongs to the first
    // path.
    second->fileName = "Second.txt";
    harness.GetScene().EndLoad();
    Log::Info("shared");
    EXPECT_EQ(ReadFile(directory.File("Second.txt")), "<missing>");
    EXPECT_TRUE(FileHas(Entry("shared")));
    std::string file = ReadFile(path);
    EXPECT_EQ(file.find("Product="), file.rfind("Product="));
}

TEST_F(DebuggerTest, AfterTheFirstPauseNothingReachesTheFileEvenAfterResuming) {
    Place(false);
    // Start must have run for a pause to stop the log, hence this frame. Resuming does not undo
    // the stop.
    harness.Step();
    Log::Info("while running");
    harness.GetScene().ApplicationPause(true);
    Log::Info("while paused");
    harness.GetScene().ApplicationPause(false);
    Log::Info("after resuming");
    harness.Step();
    Log::Info("next frame");
    EXPECT_FALSE(DebuggerComponent::RunLog().IsFollowing());
    EXPECT_TRUE(FileHas(Entry("while running")));
    for (const char* late : {"while paused", "after resuming", "next frame"})
        EXPECT_FALSE(FileHas(late)) << late;
}

// The same pause without a frame before it: Start has not run yet, so the log goes on.
TEST_F(DebuggerTest, APauseBeforeTheComponentStartedDoesNotStopTheLog) {
    Place(false);
    harness.GetScene().ApplicationPause(true);
    harness.GetScene().ApplicationPause(false);
    Log::Info("still followed");
    EXPECT_TRUE(FileHas(Entry("still followed")));
}

// Unlike a pause, quitting stops the log even though no frame has run and Start has not been
// called.
TEST_F(DebuggerTest, QuittingStopsTheLog) {
    Place(false);
    Log::Info("before quitting");
    harness.GetScene().ApplicationQuit();
    Log::Info("after quitting");
    EXPECT_TRUE(FileHas(Entry("before quitting")));
    EXPECT_FALSE(FileHas("after quitting"));
}

TEST_F(DebuggerTest, WithoutAComponentInTheSceneThereIsNoInstance) {
    EXPECT_EQ(DebuggerComponent::Instance(), nullptr);
    // The log object exists without a component, but it takes a component to initialise it.
    EXPECT_FALSE(DebuggerComponent::RunLog().IsInitialized());
}
