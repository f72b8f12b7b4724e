/*
 * Runs the built program in a scratch directory and checks its reports, saved games, recordings
 * and balance output. A test that compares two runs removes the data directory between them, so
 * that the second does not continue from the first one's saved game. GameFigures strips what may
 * differ, after which reports can be compared whole. The tests of the summary table and of the
 * dead-end rule work on figures made by hand and start no process.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/Balance.h"
#include "app/Recording.h"
#include "app/Report.h"
#include "app/Screenshot.h"

namespace {

using app_test::AppTest;
using app_test::ReadFile;

// The report without what the wall clock decides, and without how the run was driven.
nlohmann::json GameFigures(nlohmann::json report) {
    // Erasing a key that is absent does nothing, so the list may name more than a given report
    // holds. The report is a copy, so the caller can still compare the autopilot's goals on its
    // own.
    for (const char* key : {"wall_seconds", "load_seconds", "frame_ms_p50", "frame_ms_p99", "frame_ms_max", "mode",
                            "ended_by", "fixed_dt", "autopilot", "autopilot_goals"})
        report.erase(key);
    return report;
}

// A stick script that walks the player about, so the recording has something to carry.
constexpr const char* kWalk = R"({"steps": [{"duration": 1.5, "direction": {"x": 0, "y": 1}},
  {"duration": 0.5, "pressed": false}, {"duration": 2, "direction": {"x": 1, "y": -0.5}}]})";

TEST_F(AppTest, AutopilotRunsWithOneSeedGiveTheSameReport) {
    nlohmann::json first = RunHeadless({"--autopilot", "--seconds", "90", "--seed", "7"}, "first.json");
    // Without this the second run would find the first one's saved game and start from another
    // state.
    std::filesystem::remove_all(DataDir());
    nlohmann::json second = RunHeadless({"--autopilot", "--seconds", "90", "--seed", "7"}, "second.json");
    ASSERT_TRUE(first.contains("figures"));
    EXPECT_EQ(first["autopilot"], true);
    // Two empty lists would also be equal, so the comparison of goals below means something only
    // if there are some.
    EXPECT_FALSE(first["autopilot_goals"].empty());
    EXPECT_EQ(GameFigures(first), GameFigures(second));
    EXPECT_EQ(first["autopilot_goals"], second["autopilot_goals"]);
    // Seed 7 has served seven customers by 90 s, the one waiting longest 24.3 s from the portal to
    // its finished box.
    const nlohmann::json& f = first["figures"];
    ASSERT_FALSE(f["customers_served"].is_null());
    EXPECT_EQ(f["customers_served"], 7);
    // Checked first because reading a null as a number throws, which would hide the plain message
    // that nobody was served a box.
    ASSERT_FALSE(f["longest_customer_wait"].is_null());
    EXPECT_NEAR(f["longest_customer_wait"].get<double>(), 24.30, 0.05);
}

TEST_F(AppTest, AHeadlessRecordingReplaysToTheSameSavedGameAndReport) {
    const std::string script = WriteText("walk.json", kWalk);
    const std::string recording = (dir / "run.rec").string();
    nlohmann::json recorded =
        RunHeadless({"--seconds", "6", "--joystick-script", script, "--record", recording, "--seed", "3"}, "rec.json");
    // Read now, because the directory is removed before the replay and the replay writes a file of
    // the same name.
    const std::string saved = ReadFile(std::filesystem::path(DataDir()) / "vemraconfig.slsy");
    ASSERT_FALSE(saved.empty());
    std::filesystem::remove_all(DataDir());
    // Neither seed nor stick script is passed: both have to come out of the recording, which is
    // why the report must still say seed 3.
    nlohmann::json replayed = RunHeadless({"--replay", recording}, "replay.json");
    EXPECT_EQ(replayed["ended_by"], "replay");
    EXPECT_EQ(replayed["seed"], 3);
    EXPECT_EQ(GameFigures(recorded), GameFigures(replayed));
    // Compared byte for byte, so a difference in saved state counts even where the report does not
    // show it.
    EXPECT_EQ(ReadFile(std::filesystem::path(DataDir()) / "vemraconfig.slsy"), saved);
}

TEST_F(AppTest, RecordingsThatDoNotFitAreRefused) {
    const std::string good = (dir / "good.rec").string();
    RunHeadless({"--seconds", "1", "--record", good});
    const std::string text = ReadFile(good);
    magicshop::app::Recording parsed;
    std::string error;
    ASSERT_TRUE(magicshop::app::Recording::Parse(text, "good.rec", parsed, error)) << error;

    // A turn of the mouse wheel keeps its amount through the text.
    magicshop::app::Recording wheeled = parsed;
    // The wheel event is attached to the last frame, so there has to be one.
    ASSERT_FALSE(wheeled.frames.empty());
    magicshop::app::Recording::Entry wheel;
    wheel.kind = magicshop::app::Recording::Entry::Kind::Input;
    wheel.input.kind = engine::InputEvent::Kind::Wheel;
    wheel.input.position = {120.5f, 300};
    wheel.input.notches = -1.5f;
    wheeled.frames.back().before.push_back(wheel);
    magicshop::app::Recording back;
    ASSERT_TRUE(magicshop::app::Recording::Parse(wheeled.ToText(), "wheel.rec", back, error)) << error;
    ASSERT_FALSE(back.frames.back().before.empty());
    const engine::InputEvent& read = back.frames.back().before.back().input;
    EXPECT_EQ(read.kind, engine::InputEvent::Kind::Wheel);
    EXPECT_FLOAT_EQ(read.notches, -1.5f);
    EXPECT_FLOAT_EQ(read.position.x, 120.5f);

    // This recording and the next are changed as objects and written again by ToText, so their
    // check fits the new content. They must be refused for their program or level, not as damaged.
    magicshop::app::Recording other = parsed;
    other.version = "0.0.1+elsewhere";
    magicshop::app::Recording otherLevel = parsed;
    // Flipping the lowest bit is sure to give a different hash, whatever the level's hash is.
    otherLevel.levelHash ^= 1;
    std::string edited = text;
    // The run above names no seed and is recorded with seed 1. Changing that one digit leaves the
    // text well formed, so only the check can tell.
    edited.replace(edited.find("seed 1"), 6, "seed 2");
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"another program", other.ToText(), "was made by magicshop 0.0.1+elsewhere"},
        {"another level", otherLevel.ToText(), "was made on another level"},
        {"cut short", text.substr(0, text.size() / 2), "is damaged (it has no end line"},
        {"changed by hand", edited, "is damaged (its check does not match"},
        {"not a recording", "{\"steps\": []}", "is not a magicshop recording"},
    };
    for (const Case& c : cases) {
        const std::string file = WriteText("bad.rec", c.text);
        // A data directory of its own, apart from the one the good run has filled, so that a saved
        // game found there could only come from a refused replay.
        app_test::ProcessResult r = Run({"--replay", file, "--data-dir", DataDir() + "-bad"});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(DataDir() + "-bad") / "vemraconfig.slsy"))
            << c.name;
    }
    // A replay already supplies the input, so asking for the autopilot too is a wrong command
    // line. That ends with 2, while a recording that does not fit ends with 1.
    app_test::ProcessResult mixed = Run({"--replay", good, "--autopilot"});
    EXPECT_EQ(mixed.exitCode, 2);
}

TEST_F(AppTest, BalanceWritesItsTableAndAPlotAsPngAndSvg) {
    const std::string out = (dir / "balance").string();
    // Three seeds on two jobs make one run wait for a free place, so the sharing out of work is
    // exercised too.
    app_test::ProcessResult r = Run({"balance", "--seeds", "4-6", "--minutes", "1", "--out", out, "--jobs", "2"},
                                    std::chrono::seconds(240));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("milestone"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 runs (seeds 4-6"), std::string::npos) << r.out;
    // Progress goes to the error stream and the table to the output, which keeps the table clean
    // when it is piped.
    EXPECT_NE(r.err.find("balance: 3/3 runs done"), std::string::npos) << r.err;
    for (int seed : {4, 5, 6}) {
        nlohmann::json report = ReadJson(std::filesystem::path(out) / ("run-" + std::to_string(seed) + ".json"));
        EXPECT_EQ(report["seed"], seed);
        EXPECT_EQ(report["autopilot"], true);
    }
    magicshop::app::RgbImage image;
    std::string why;
    ASSERT_TRUE(magicshop::app::Screenshot::ReadPng(out + "/balance.png", image, why)) << why;
    EXPECT_EQ(image.width, 1200);
    EXPECT_EQ(image.height, 700);
    // Drawn in the runs' colours: the first run's blue is there.
    size_t blue = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // Each channel may be off by up to 5, which leaves room for rounding. The bytes widen
            // to int before the subtraction, so a darker pixel gives a negative difference and not
            // a wrapped one.
            if (std::abs(p[0] - 31) < 6 && std::abs(p[1] - 120) < 6 && std::abs(p[2] - 181) < 6) ++blue;
        }
    EXPECT_GT(blue, 50u);
    const std::string svg = ReadFile(out + "/balance.svg");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The same blue as in the PNG: 12, 47 and 71 percent of 255 are about 31, 120 and 181.
    EXPECT_NE(svg.find("rgb(12%,47%,71%)"), std::string::npos) << "the first run's colour is not drawn";
}

TEST_F(AppTest, BalanceRefusesBadArguments) {
    // No runs at all, a range that goes backwards, a negative length and an unknown option. Each
    // must end with 2 and name the option at fault.
    const char* cases[][2] = {{"--runs", "0"}, {"--seeds", "9-3"}, {"--minutes", "-1"}, {"--frobnicate", "1"}};
    for (const auto& c : cases) {
        app_test::ProcessResult r = Run({"balance", c[0], c[1], "--out", (dir / "b").string()});
        EXPECT_EQ(r.exitCode, 2) << c[0];
        EXPECT_NE(r.err.find(c[0]), std::string::npos) << r.err;
    }
}

// The columns are the runs that got there, the median, the earliest and the latest. Times of 60,
// 90 and 75 s give 1:15, 1:00 and 1:30.
TEST(BalanceSummary, TableGivesMedianAndSpreadOfEachMilestone) {
    std::vector<magicshop::app::RunMilestones> runs(3);
    runs[0].reached = {{"tutorial done", 60}, {"built Shelf", 100}};
    runs[1].reached = {{"tutorial done", 90}, {"built Shelf", 130}};
    // The third run never builds the shelf, so the count is 2/3 and the median is the middle of
    // the two times left: (100 + 130) / 2 = 115 s, or 1:55.
    runs[2].reached = {{"tutorial done", 75}};
    const std::string table = magicshop::app::BalanceTable(runs);
    EXPECT_NE(table.find("tutorial done    3/3      1:15      1:00      1:30"), std::string::npos) << table;
    EXPECT_NE(table.find("built Shelf      2/3      1:55      1:40      2:10"), std::string::npos) << table;
    EXPECT_LT(table.find("tutorial done"), table.find("built Shelf"));
}

TEST(DeadEnd, ARunThatStopsEarningWithSitesLeftIsCaught) {
    struct Case {
        const char* name;
        int length, built;
        std::optional<double> lastCoin;
        double seconds;
        bool stalled;
    };
    const Case cases[] = {
        {"earning until the end", 5, 2, 590, 600, false},
        {"stopped earning with sites left", 5, 2, 100, 600, true},
        {"never earned", 5, 0, std::nullopt, 600, true},
        {"everything built, then nothing more to earn for", 5, 5, 100, 600, false},
        {"a level without a queue", 0, 0, std::nullopt, 600, false},
    };
    for (const Case& c : cases) {
        magicshop::app::RunFigures f;
        f.queueLength = c.length;
        f.queueBuilt = c.built;
        f.lastCoinEarned = c.lastCoin;
        // The last argument is how many seconds may pass without a coin. A last coin at 100 s of
        // 600 leaves a gap of 500, over the 180 allowed, and one at 590 s leaves 10. The gap
        // counts only while sites are left, so a finished or empty queue is never a dead end.
        EXPECT_EQ(magicshop::app::StoppedEarning(f, c.seconds, 180), c.stalled) << c.name;
    }
}

// The whole shop played by the autopilot, to its last building, within the game time the economy
// was designed for. It also fails on a dead end: a run that stops earning with sites left.
TEST_F(AppTest, TheAutopilotFinishesTheTutorialAndTheBuildQueue) {
    // Game minutes the level's economy is designed to be built out in.
    constexpr double kDesignedMinutes = 30;
    // The limit is 30 x 60 = 1800 game seconds; --until-built lets the run stop sooner, at the
    // last building.
    nlohmann::json report = RunHeadless(
        {"--autopilot", "--until-built", "--seconds", std::to_string(kDesignedMinutes * 60), "--seed", "1"});
    const nlohmann::json& f = report["figures"];
    const int length = f["build_queue"]["length"];
    if (length == 0) GTEST_SKIP() << "the level has no build queue yet";
    // The figures are rebuilt from the report so that the dead-end rule tested above can judge a
    // real run.
    magicshop::app::RunFigures figures;
    figures.queueLength = length;
    figures.queueBuilt = f["build_queue"]["built"];
    // A null stays an empty optional, which the rule takes as never having earned a coin.
    if (!f["last_coin_earned"].is_null()) figures.lastCoinEarned = f["last_coin_earned"].get<double>();
    // Asked before the count of buildings, and without stopping the test, so that a stalled shop
    // is told apart from one that is merely slow.
    EXPECT_FALSE(magicshop::app::StoppedEarning(figures, report["game_seconds"], 180))
        << "dead end: no coin earned since " << f["last_coin_earned"] << " with "
        << length - figures.queueBuilt << " sites left";
    EXPECT_EQ(figures.queueBuilt, length) << "built " << figures.queueBuilt << " of " << length << " in "
                                          << kDesignedMinutes << " game minutes; goals " << report["autopilot_goals"];
    if (!f["buildings"].empty()) {
        EXPECT_EQ(report["ended_by"], "built");
    }
    if (!f["tutorial_steps"].empty()) {
        EXPECT_FALSE(f["tutorial_completed"].is_null()) << "the tutorial did not end";
    }
}

}  // namespace
