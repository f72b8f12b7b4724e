/*
 * Runs the built program as a child process and judges it from outside, by its exit status, its
 * output streams, its JSON report and the files it leaves. Tests that need a finished run's
 * figures use RunHeadless, while those about messages or exit statuses use Run, and those that
 * send a signal hold a ChildProcess. Runs within a test share one data directory, so a later run
 * loads what an earlier one saved. Several tests depend on that order, and others clear the
 * directory to avoid it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"

namespace {

using app_test::AppTest;
using nlohmann::json;

// The player starts at the origin of the shop floor, facing +z, with the camera looking along +z.
class HeadlessRun : public AppTest {
protected:
    // Taken from the player's settings, not written here as a number, so the expected distances
    // follow when the speed is tuned.
    static double Speed() { return PlayerSetting("speed").get<double>(); }
    static double X(const json& report) { return report["player_position"]["x"].get<double>(); }
    static double Z(const json& report) { return report["player_position"]["z"].get<double>(); }
    // One physics step of walking at full speed: how far the timing of a step may shift the end.
    static double Tolerance() { return Speed() * 0.02 + 0.01; }

    // The stick's y moves the player along the floor's z. The last direction, (-0.6, -0.8), has
    // length 1 and so counts as full stick. The steps last 3.6 s together, so a run must be longer
    // than that to play them all.
    std::string WalkScript() {
        return WriteText("walk.json", R"({"steps": [
            {"duration": 1.0, "direction": {"x": 0, "y": 1}},
            {"duration": 0.5, "pressed": false},
            {"duration": 1.6, "direction": {"x": 0.5, "y": 0}},
            {"duration": 0.5, "direction": {"x": -0.6, "y": -0.8}}
        ]})");
    }
};

TEST_F(HeadlessRun, WalksTheJoystickPath) {
    // Four seconds leave 0.4 s after the script's last step, so the player is at rest when the
    // position is reported.
    json report = RunHeadless({"--seconds", "4", "--joystick-script", WalkScript()});
    const double s = Speed();
    // Up for a second at full stick; right at half stick (a quarter of the speed) for 1.6 s; then
    // half a second down and to the left at full stick. The released half second moves nothing.
    double x = 0.25 * s * 1.6 - 0.6 * s * 0.5;
    // In terms of the speed s, the path ends at x = 0.4s - 0.3s = 0.1s and z = 1.0s - 0.4s = 0.6s.
    // With a speed of 5 that would be (0.5, 3).
    double z = s * 1.0 - 0.8 * s * 0.5;
    EXPECT_NEAR(X(report), x, Tolerance());
    EXPECT_NEAR(Z(report), z, Tolerance());
    EXPECT_NEAR(report["player_position"]["y"].get<double>(), 0, 1e-6);
    // Facing the last direction of the stick: yaw measured from +z towards +x.
    double heading = std::atan2(-0.6, -0.8) * 180 / M_PI + 360;
    // atan2 takes x before z because the angle is measured from +z. It gives about -143.13 degrees
    // here, and adding 360 makes it 216.87, the form the report uses. The heading must survive the
    // stick's release at the end of the script.
    EXPECT_NEAR(report["player_heading"].get<double>(), heading, 0.5);
    EXPECT_EQ(report["ended_by"], "seconds");
}

TEST_F(HeadlessRun, TheWallStopsThePlayer) {
    std::string script =
        WriteText("left.json", R"({"steps": [{"duration": 3, "direction": {"x": -1, "y": 0}}]})");
    json report = RunHeadless({"--seconds", "3.5", "--joystick-script", script});
    // Three seconds at full speed would go far past the left wall (its inner face at x = -5.5);
    // the player's round body (radius 0.35) stops against it.
    ASSERT_GT(Speed() * 3, 5.5);
    // The body's centre stops one radius short of the wall, at x = -5.15. The check before this
    // one makes sure the walk is long enough to get there; at a speed below about 1.83 the wall
    // would never be reached.
    EXPECT_NEAR(X(report), -5.5 + 0.35, 0.05);
    EXPECT_NEAR(Z(report), 0, 0.05);
}

TEST_F(HeadlessRun, TheSameSeedAndScriptGiveTheSameReport) {
    std::string script = WalkScript();
    json a = RunHeadless({"--seconds", "5", "--seed", "7", "--joystick-script", script}, "a.json");
    // From the same start: the first run's save (a finished tutorial step, a fireplace's item)
    // would give the second another game.
    std::filesystem::remove_all(DataDir());
    json b = RunHeadless({"--seconds", "5", "--seed", "7", "--joystick-script", script}, "b.json");
    // These figures measure real time and differ from run to run, so they are removed from both
    // reports before the comparison. Each key must be present first, because erasing a missing key
    // does nothing and a renamed figure would go unnoticed.
    for (json* r : {&a, &b})
        for (const char* wallClock :
             {"wall_seconds", "load_seconds", "frame_ms_p50", "frame_ms_p99", "frame_ms_max"}) {
            EXPECT_TRUE(r->contains(wallClock)) << wallClock;
            r->erase(wallClock);
        }
    EXPECT_FALSE(a.contains("game_ms_p50")) << "headless, a frame is all game: no split";
    EXPECT_EQ(a, b);
    // Two runs in which the player never moved would also agree, so this shows that the script
    // really played.
    EXPECT_NE(X(a), 0);
}

TEST_F(HeadlessRun, ReportsTheRunsFigures) {
    json report =
        RunHeadless({"--frames", "10", "--seed", "42", "--mobile", "--width", "320", "--height", "640"});
    for (const char* key :
         {"frames", "game_seconds", "wall_seconds", "frame_ms_p50", "frame_ms_p99", "player_position"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_EQ(report["frames"], 10);
    // Game time counts fixed steps, not real time: ten frames at the default step of 1/60 s make
    // about 0.1667 s, however quickly they were computed.
    EXPECT_NEAR(report["game_seconds"].get<double>(), 10.0 / 60.0, 1e-5);
    EXPECT_EQ(report["ended_by"], "frames");
    EXPECT_EQ(report["mode"], "headless");
    EXPECT_EQ(report["seed"], 42);
    EXPECT_EQ(report["platform"], "mobile");
    EXPECT_EQ(report["screen"]["width"], 320);
    EXPECT_EQ(report["screen"]["height"], 640);
    EXPECT_GE(report["frame_ms_p99"].get<double>(), report["frame_ms_p50"].get<double>());
    EXPECT_GT(report["wall_seconds"].get<double>(), 0);
}

TEST_F(HeadlessRun, TheFixedDeltaSetsTheFramesOfAGameSecond) {
    json report = RunHeadless({"--seconds", "2", "--fixed-dt", "0.05"});
    // 2 s divided by 0.05 s a frame gives 40 frames; at the default step it would be 120.
    EXPECT_EQ(report["frames"], 40);
    EXPECT_NEAR(report["game_seconds"].get<double>(), 2.0, 1e-5);
    EXPECT_EQ(report["fixed_dt"], 0.05);
    EXPECT_EQ(report["platform"], "desktop");
}

TEST_F(HeadlessRun, AFinishedRunLeavesItsSavedGame) {
    RunHeadless({"--frames", "3"});
    std::string saved = app_test::ReadFile(std::filesystem::path(DataDir()) / "vemraconfig.slsy");
    // Needed before the next check, which an empty text would pass.
    ASSERT_FALSE(saved.empty());
    // The search finds the first character outside the set, so a trailing line break or a
    // lower-case digit would fail too.
    EXPECT_EQ(saved.find_first_not_of("0123456789ABCDEF"), std::string::npos) << "the save is upper-case hex";
}


TEST_F(HeadlessRun, ADataDirectoryThatCannotBeWrittenStopsTheRunWithOneMessage) {
    std::string data = app_test::UnwritableDirectory(dir);
    if (data.empty()) GTEST_SKIP() << "no directory here refuses this process's writes";
    app_test::ProcessResult r = Run({"--headless", "--frames", "2", "--data-dir", data});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the text begins with this message. What follows the colon is left open.
    EXPECT_EQ(r.err.rfind("magicshop: the game cannot be saved in " + data + ": ", 0), 0u) << r.err;
    // The first line break must be the last character, which makes exactly one finished line. With
    // empty text both sides would be npos and agree, so the check of the beginning has to
    // accompany this one.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

// The parameter is the number of the signal to send.
class HeadlessSignal : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeadlessSignal, EndsTheRunAsAPauseThenQuit) {
    // A first run leaves a saved game, so that the second one says when its start sequence has
    // run (it logs that it loaded the game): from then on it is in its frame loop.
    RunHeadless({"--frames", "1"});
    std::filesystem::path saved = std::filesystem::path(DataDir()) / "vemraconfig.slsy";
    // The first run's write time is the mark against which both later checks of the file are made.
    auto savedAt = std::filesystem::last_write_time(saved);

    std::string report = (dir / "signal-report.json").string();
    app_test::ChildProcess child(Binary(), {"--headless", "--data-dir", DataDir(), "--report", report}, dir);
    ASSERT_TRUE(child.Started());
    // Waits for the log line by polling, with a limit in case it never comes. The loop can end
    // either way, so the assertion after it decides which it was.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child.ErrSoFar().find("loaded data") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(child.ErrSoFar().find("loaded data"), std::string::npos) << "the run did not start";
    // A run without an end: only the signal stops it, and only its pause writes the game.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // No write has happened while the game was running, so a newer time at the end must come from
    // the shutdown that the signal set off.
    EXPECT_EQ(std::filesystem::last_write_time(saved), savedAt);
    child.Signal(GetParam());
    app_test::ProcessResult r = child.Wait(std::chrono::seconds(30));
    // Stops here on a timeout, since neither the exit status nor the report would mean anything
    // for a run that did not end by itself.
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    json figures = ReadJson(report);
    EXPECT_EQ(figures["ended_by"], "signal");
    EXPECT_GT(figures["frames"].get<int>(), 0);
    EXPECT_GT(std::filesystem::last_write_time(saved), savedAt);
}

// SIGINT is what Ctrl-C sends in a terminal and SIGTERM is what kill sends by default; both must
// end the run in the same orderly way.
INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal, ::testing::Values(SIGINT, SIGTERM));

// The parameter holds the arguments that set the run's length, appended to the common ones.
class HeadlessLongRun : public AppTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(HeadlessLongRun, StartsWhateverItsLengthAndStopsOnASignal) {
    RunHeadless({"--frames", "1"});  // a saved game, so that the start logs when it has loaded it
    std::string report = (dir / "long-report.json").string();
    std::vector<std::string> args = {"--headless", "--data-dir", DataDir(), "--report", report};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    app_test::ChildProcess child(Binary(), args, dir);
    ASSERT_TRUE(child.Started());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (child.ErrSoFar().find("loaded data") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Gives the frame loop time to gather some frames, as the report is expected to hold a frame
    // count and a frame time above zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    child.Signal(SIGTERM);
    app_test::ProcessResult r = child.Wait(std::chrono::seconds(30));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    json figures = ReadJson(report);
    EXPECT_EQ(figures["ended_by"], "signal");
    EXPECT_GT(figures["frames"].get<int>(), 0);
    EXPECT_GT(figures["frame_ms_p99"].get<double>(), 0);
}

// Both lengths go far past a 32-bit frame count: 1e9 seconds at 1/60 s a frame are 6e10 frames.
// Starting must therefore not take time or memory in proportion to the length asked for.
INSTANTIATE_TEST_SUITE_P(Lengths, HeadlessLongRun,
                         ::testing::Values(std::vector<std::string>{"--frames", "100000000000"},
                                           std::vector<std::string>{"--seconds", "1e9"}));

TEST_F(HeadlessRun, TheLogLevelQuietsTheConsole) {
    RunHeadless({"--frames", "2"});  // leaves a saved game, so the next start logs that it loaded it
    auto run = [&](const char* level) {
        return Run({"--headless", "--frames", "2", "--data-dir", DataDir(), "--log-level", level});
    };
    app_test::ProcessResult info = run("info");
    app_test::ProcessResult error = run("error");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(error.exitCode, 0);
    EXPECT_NE(info.err.find("loaded data"), std::string::npos) << info.err;
    // This run also finds a saved game in the shared directory, so the line is absent because of
    // the log level and not because there was nothing to load.
    EXPECT_EQ(error.err.find("loaded data"), std::string::npos) << error.err;
}

// Arguments added to a working headless command line, and a part of the message they must cause.
// Only a part is compared, so the text around it may vary.
struct RunFailure {
    std::vector<std::string> args;
    std::string fragment;
};

class HeadlessFailures : public AppTest, public ::testing::WithParamInterface<RunFailure> {};

TEST_P(HeadlessFailures, ExitWithStatusOne) {
    // Without the added arguments this line would be a normal two-frame run, so the failure comes
    // from the row.
    std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", DataDir()};
    for (std::string a : GetParam().args) {
        if (a.rfind("@", 0) == 0) {
            // "@name=text" stands for a file of that text in the scratch directory.
            size_t eq = a.find('=');
            // For "@t.json=[1, 2]" the sign is at index 7, so the name is the 6 characters from
            // index 1, "t.json", and the text is "[1, 2]". The first sign is the one that splits,
            // so the text may contain others. The argument then becomes the path of the written
            // file.
            a = WriteText(a.substr(1, eq - 1), a.substr(eq + 1));
        }
        args.push_back(a);
    }
    app_test::ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
}

// The rows cover input files that are absent, input files whose content is wrong, and a report
// that cannot be written. Their arguments are all well formed, so the status is 1 and not the 2 of
// a usage error.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessFailures,
    ::testing::Values(RunFailure{{"--level", "/nonexistent/level.json"},
                                 "magicshop: the level /nonexistent/level.json could not be loaded"},
                      RunFailure{
                          {"--level",
                           "@broken.json={\"objects\": [{\"components\": [{\"type\": \"NoSuchThing\"}]}]}"},
                          "unknown component type \"NoSuchThing\""},
                      RunFailure{{"--joystick-script", "/nonexistent/script.json"},
                                 "magicshop: cannot read the joystick script /nonexistent/script.json"},
                      RunFailure{{"--joystick-script", "@s.json={\"steps\": [{\"direction\": {\"x\": 1}}]}"},
                                 "steps[0] has no duration"},
                      RunFailure{{"--joystick-script", "@t.json=[1, 2]"}, "expected {\"steps\": [...]}"},
                      RunFailure{{"--report", "/nonexistent/dir/r.json"},
                                 "magicshop: cannot write the report /nonexistent/dir/r.json"}));

// The lines of a run's standard error.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The line break that ends the text adds no empty entry, while a blank line in the middle is
    // kept as one: "a\n\nb\n" gives "a", "" and "b". The damaged-save test relies on this to
    // notice blank lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(AppTest, AMalformedLevelIsOneMessage) {
    std::string level =
        WriteText("broken.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    app_test::ProcessResult r = Run(
        {"--headless", "--frames", "2", "--data-dir", DataDir(), "--log-level", "warning", "--level", level});
    EXPECT_EQ(r.exitCode, 1);
    // The whole error stream is compared, so a second report of the same problem, or a stray
    // warning beside it, fails the test.
    EXPECT_EQ(Lines(r.err), std::vector<std::string>{"magicshop: the level " + level +
                                                     " could not be loaded: Scene file \"" + level +
                                                     "\": object \"GameObject\": unknown component type "
                                                     "\"NoSuchThing\""});
}

TEST_F(HeadlessRun, ADamagedSavedGameIsOneWarning) {
    struct Case {
        const char* saved;  // the main file's text; the backup is left as the last run wrote it
        bool withBackup;
        int warnings;  // about the saved files
    };
    // The first case has no backup to turn to and must start from defaults. The second is made of
    // hex digits, but an odd number of them, and must fall back to the backup. Either way the
    // player sees a single warning and the run succeeds.
    for (const Case& c : {Case{"not hex at all", false, 1}, Case{"7B0", true, 1}}) {
        // Each case starts from nothing, because a backup left by an earlier case would change
        // which message is expected.
        std::filesystem::remove_all(DataDir());
        RunHeadless({"--frames", "1"});
        if (c.withBackup) RunHeadless({"--frames", "1"});  // the second save keeps the first as the backup
        ASSERT_EQ(std::filesystem::exists(std::filesystem::path(DataDir()) / "vemraconfig.slsy.bak"),
                  c.withBackup);
        // Overwrites the save inside the data directory, which is the "data" folder of the scratch
        // directory. If the two paths parted, the run would load an undamaged game.
        WriteText("data/vemraconfig.slsy", c.saved);
        app_test::ProcessResult r =
            Run({"--headless", "--frames", "2", "--data-dir", DataDir(), "--log-level", "warning"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        int about = 0;
        for (const std::string& line : Lines(r.err)) {
            EXPECT_FALSE(line.empty()) << r.err;
            // Lines from the log open with a bracket, so output that bypasses the log, such as a
            // plain "magicshop:" message, is caught here.
            EXPECT_EQ(line.rfind("[", 0), 0u) << "a stray line: " << line;
            if (line.find("vemraconfig.slsy") != std::string::npos) ++about;
        }
        EXPECT_EQ(about, c.warnings) << r.err;
        EXPECT_NE(r.err.find(c.withBackup ? "loading its backup" : "the game starts from its defaults"),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(HeadlessRun, ARepeatingScriptPlaysForTheWholeRunAndProgressIsPrintedEachInterval) {
    // Half a second to the right, over and over: four and a half seconds of walking right, far
    // more than the script's own half second.
    std::string script = WriteText(
        "loop.json", R"({"repeat": true, "steps": [{"duration": 0.5, "direction": {"x": 1, "y": 0}}]})");
    std::string report = (dir / "loop-report.json").string();
    app_test::ProcessResult r =
        Run({"--headless", "--seconds", "4.5", "--progress-every", "2", "--data-dir", DataDir(), "--report",
             report, "--log-level", "error", "--joystick-script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The walk ends at the distance covered or at the right wall, whichever comes first. The wall
    // stops the body's centre at 5.5 - 0.35 = 5.15, which is the nearer of the two once the speed
    // is above about 1.14.
    EXPECT_NEAR(X(ReadJson(report)), std::min(4.5 * Speed(), 5.5 - 0.35), Tolerance() + 0.05);
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out
                                << "at 2 s and 4 s; the last half second is less than half an interval";
    for (size_t i = 0; i < lines.size(); ++i) {
        double seconds = 0;
        long long frames = 0;
        long rss = 0;
        // sscanf returns how many fields it converted, so 3 means that all were found, in this
        // order and under these names.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "progress game_seconds=%lf frames=%lld rss_kb=%ld", &seconds,
                              &frames, &rss),
                  3)
            << lines[i];
        EXPECT_NEAR(seconds, 2.0 * static_cast<double>(i + 1), 1.0 / 60);
        EXPECT_GT(rss, 0);
    }
}

TEST_F(AppTest, OutputFilesThatCannotBeWrittenFailBeforeTheRunStarts) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::string folder = dir.string();
    // The endings are the system's own texts for the failed open: a missing parent folder in two
    // cases, and a path that is itself a folder in the other.
    const std::vector<Case> cases = {
        {{"--headless", "--report", "/nonexistent/dir/r.json"},
         "magicshop: cannot write the report /nonexistent/dir/r.json: No such file or directory\n"},
        {{"--headless", "--report", folder},
         "magicshop: cannot write the report " + folder + ": Is a directory\n"},
        // The window's screenshot: checked before any window opens.
        {{"--screenshot", "/nonexistent/dir/s.png"},
         "magicshop: cannot write the screenshot /nonexistent/dir/s.png: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        // A run long enough that only a check before it can end it in time.
        std::vector<std::string> args = {"--seconds", "1e7", "--data-dir", DataDir()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        app_test::ProcessResult r = Run(args, std::chrono::seconds(60));
        ASSERT_FALSE(r.timedOut) << c.message;
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, c.message);
        // The missing save confirms that the check came first, as even a three-frame run leaves
        // one when it finishes.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(DataDir()) / "vemraconfig.slsy"))
            << "the game did not start";
    }
}

TEST_F(AppTest, UsageErrorsExitWithStatusTwoAndOneLine) {
    // Status 2 is for a command line that makes no sense, as opposed to the 1 of a run that fails.
    // The last two rows show that progress needs a headless run and an interval above 0.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--frames", "x"},
                                               {"--headless", "--screenshot", "s.png"},
                                               {"save"},
                                               {"--progress-every", "60"},
                                               {"--headless", "--progress-every", "0"}}) {
        app_test::ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.err.rfind("magicshop: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(AppTest, HelpPrintsTheUsage) {
    app_test::ProcessResult r = Run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Help that was asked for goes to standard output with status 0, whereas usage errors leave
    // that stream empty.
    EXPECT_EQ(r.out.rfind("Usage: magicshop", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--joystick-script"), std::string::npos);
}

}  // namespace
