// The small parts of the app: the joystick script reader, frame-time percentiles, the report, the
// PNG writer and reader, and the light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/FrameTimes.h"
#include "app/JoystickScript.h"
#include "app/Lighting.h"
#include "app/Report.h"
#include "app/Screenshot.h"
#include "app/WalletCurve.h"

namespace {

using namespace magicshop::app;

// A step needs only a duration, and 0 is accepted. Without a direction the stick rests at (0, 0),
// and without "pressed" it counts as pressed, as the third step shows.
TEST(JoystickScript, ReadsStepsWithTheirDefaults) {
    std::vector<engine::JoystickScriptStep> steps;
    std::string error;
    ASSERT_TRUE(JoystickScript::Parse(R"({"steps": [
        {"duration": 2.5, "direction": {"x": 0.5, "y": -1}},
        {"duration": 1, "pressed": false},
        {"duration": 0}
    ]})",
                                      "s.json", steps, error))
        << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_DOUBLE_EQ(steps[0].duration, 2.5);
    // (0.5, -1) is longer than 1: the stick leans all the way in that heading.
    EXPECT_NEAR(steps[0].direction.x, 0.5 / std::sqrt(1.25), 1e-6);
    // The length is sqrt(0.25 + 1), about 1.118, so the stick ends near (0.447, -0.894).
    EXPECT_NEAR(steps[0].direction.y, -1 / std::sqrt(1.25), 1e-6);
    EXPECT_TRUE(steps[0].pressed);
    EXPECT_FALSE(steps[1].pressed);
    EXPECT_EQ(steps[2].direction, (engine::Vector2{0, 0}));
    EXPECT_TRUE(steps[2].pressed);
}

// A direction longer than 1 is divided by its length, and a shorter one is kept: (-3, 4) has
// length 5 and becomes (-0.6, 0.8), while (0.3, -0.4) has length 0.5 and stays.
TEST(JoystickScript, DirectionsLongerThanOneLeanAllTheWayInTheirHeading) {
    struct Case {
        const char* direction;
        engine::Vector2 expected;
    };
    for (const Case& c : {
             // The huge values guard the way the length is taken. 1e20 fits a float but its
             // square, 1e40, does not, and the square of 1e300 overflows even a double; a length
             // from plain squares would be infinite and the heading lost.
             Case{R"({"x": 1e20, "y": 0})", {1, 0}},
             Case{R"({"x": -3, "y": 4})", {-0.6f, 0.8f}},
             Case{R"({"x": 1e300, "y": 1e300})", {0.70710678f, 0.70710678f}},
             Case{R"({"x": 0.3, "y": -0.4})", {0.3f, -0.4f}},
         }) {
        std::vector<engine::JoystickScriptStep> steps;
        std::string error;
        std::string text = std::string(R"({"steps": [{"duration": 1, "direction": )") + c.direction + "}]}";
        ASSERT_TRUE(JoystickScript::Parse(text, "s.json", steps, error)) << error;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_NEAR(steps[0].direction.x, c.expected.x, 1e-6) << c.direction;
        EXPECT_NEAR(steps[0].direction.y, c.expected.y, 1e-6) << c.direction;
    }
}

// A double ends near 1.8e308, so 1e400 is valid JSON text without a finite value. The message must
// quote the number as the script wrote it, sign included, both for a duration and inside a
// direction.
TEST(JoystickScript, NumbersBeyondADoubleAreNamedAsNotFinite) {
    for (const char* number : {"1e400", "-1e400"}) {
        for (std::string field : {R"("duration": NUMBER)", R"("duration": 1, "direction": {"x": NUMBER})"}) {
            // Swaps the six letters of NUMBER for the value, which gives "duration": 1e400 for the
            // first field. The loop makes a new string each time, so the placeholder is there
            // again for the next number.
            field.replace(field.find("NUMBER"), 6, number);
            std::vector<engine::JoystickScriptStep> steps;
            std::string error;
            EXPECT_FALSE(JoystickScript::Parse("{\"steps\": [{" + field + "}]}", "s.json", steps, error));
            EXPECT_EQ(error, std::string("joystick script s.json: ") + number + " is not a finite number");
        }
    }
}

// The messages are compared whole, because they are what tells a script's author where to look.
// Steps are counted from 0, so a fault in the second one is reported as steps[1].
TEST(JoystickScript, RejectsWrongStepsByPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"not json", "joystick script s.json is not valid JSON"},
             Case{R"({"step": []})", "joystick script s.json: expected {\"steps\": [...]}"},
             Case{R"({"steps": [{"duration": 1}, {"direction": {"x": 1}}]})",
                  "joystick script s.json: steps[1] has no duration"},
             Case{R"({"steps": [{"duration": "1"}]})",
                  "joystick script s.json: steps[0] duration must be a number"},
             Case{R"({"steps": [{"duration": -1}]})",
                  "joystick script s.json: steps[0] duration must be seconds of 0 or more"},
             Case{R"({"steps": [{"duration": 1, "pressed": 1}]})",
                  "joystick script s.json: steps[0] pressed must be true or false"},
             Case{R"({"steps": [{"duration": 1, "direction": [1, 0]}]})",
                  "joystick script s.json: steps[0] direction must be an object {\"x\": ..., \"y\": ...}"},
             Case{R"({"steps": [{"duration": 1, "direction": {"x": "left"}}]})",
                  "joystick script s.json: steps[0] x must be a number"},
             Case{R"({"steps": [3]})", "joystick script s.json: steps[0] expected an object"},
         }) {
        std::vector<engine::JoystickScriptStep> steps;
        std::string error;
        EXPECT_FALSE(JoystickScript::Parse(c.text, "s.json", steps, error)) << c.text;
        EXPECT_EQ(error, c.error);
        // Holds also for the script whose first step is good and whose second is not: a refused
        // script hands over no steps at all.
        EXPECT_TRUE(steps.empty());
    }
}

// Nearest rank means that the answer is one of the added values: among 1 to 100 the 50th
// percentile is the 50th smallest, 50. With nothing added the answer is 0.
TEST(FrameTimes, PercentilesAreNearestRankWithinTheStatedError) {
    FrameTimes times;
    EXPECT_EQ(times.Percentile(99), 0);
    for (int i = 100; i >= 1; --i) times.Add(i);  // 1 ms to 100 ms, out of order
    // The error is a fraction of the value, so the allowance grows with the percentile being
    // checked.
    const double error = FrameTimes::kRelativeError;
    EXPECT_NEAR(times.Percentile(50), 50, 50 * error);
    EXPECT_NEAR(times.Percentile(99), 99, 99 * error);
    EXPECT_DOUBLE_EQ(times.Percentile(100), 100) << "the largest is exact";
    EXPECT_DOUBLE_EQ(times.Percentile(0), 1) << "the smallest is exact";
    EXPECT_DOUBLE_EQ(times.Max(), 100);
    EXPECT_EQ(times.Count(), 100u);
}

TEST(FrameTimes, ManyFramesOfWidelySpreadDurationsKeepTheirPercentiles) {
    // A million frames from 0.2 µs to 20 s; the true nearest-rank values are computed here.
    FrameTimes times;
    std::vector<double> all;
    std::uint64_t state = 12345;
    for (int i = 0; i < 1'000'000; ++i) {
        // The fixed start and the wrap-around of unsigned arithmetic give the same million values
        // on each run, so a failure can be repeated.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly; dividing by 2
        // to the 53rd gives a value from 0 up to but not including 1.
        double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        // Spreads the durations evenly over the powers of ten: a unit of 0 gives 0.0002 ms, 0.5
        // gives 2 ms and nearly 1 gives almost 20,000 ms.
        double ms = 2e-4 * std::pow(1e8, unit);
        times.Add(ms);
        all.push_back(ms);
    }
    std::sort(all.begin(), all.end());
    for (double p : {1.0, 10.0, 50.0, 90.0, 99.0, 99.9}) {
        // The rank counts from 1 and the index from 0: for 50 the rank is 500,000 and the value is
        // all[499999].
        double expected = all[static_cast<size_t>(std::ceil(p / 100 * all.size())) - 1];
        double got = times.Percentile(p);
        // The relative error is not promised below kSmallestMs; there the result must only stay at
        // or under that bound, give or take the error.
        if (expected < FrameTimes::kSmallestMs) {
            EXPECT_LE(got, FrameTimes::kSmallestMs * (1 + FrameTimes::kRelativeError)) << p;
        } else {
            EXPECT_NEAR(got, expected, expected * FrameTimes::kRelativeError) << p;
        }
    }
    EXPECT_DOUBLE_EQ(times.Max(), all.back());
    EXPECT_DOUBLE_EQ(times.Percentile(0), all.front());
}

TEST(WalletCurve, TenHoursOfFramesKeepAtMostAnHoursPointsEvenlySpreadOverTheWholeRun) {
    WalletCurve curve;
    const double frame = 0.5;
    size_t most = 0;
    // Ten hours at two samples a second make 72,001 offers. Steps of 0.5 are exact in binary, so
    // the comparison with 3595 below is met exactly.
    for (int n = 0; n * frame <= 10 * 3600; ++n) {
        const double time = n * frame;
        // The sample's number n goes in as the wallet, so that a kept point can be traced back to
        // its offer.
        curve.Offer({time, n, n, 0, 0});
        most = std::max(most, curve.Points().size());
        if (time == 3595) {
            // The first hour is kept whole at the first spacing.
            ASSERT_EQ(curve.Points().size(), WalletCurve::kMaxPoints);
            EXPECT_DOUBLE_EQ(curve.Points()[1].time, 5);
        }
    }
    EXPECT_LE(most, WalletCurve::kMaxPoints);
    const std::vector<RunFigures::Sample>& points = curve.Points();
    // The lower limit keeps the curve from meeting the upper one by thinning out far more than it
    // has to.
    ASSERT_GE(points.size(), WalletCurve::kMaxPoints / 2);
    EXPECT_DOUBLE_EQ(points.front().time, 0);
    // The newest point may trail the end of the run, but by less than one spacing.
    EXPECT_GT(points.back().time, 10 * 3600 - curve.Spacing());
    for (size_t i = 1; i < points.size(); ++i) {
        ASSERT_DOUBLE_EQ(points[i].time - points[i - 1].time, curve.Spacing()) << i;
        // A point is the sample offered at its time, not a blend.
        ASSERT_EQ(points[i].wallet, static_cast<int>(points[i].time / frame)) << i;
    }
}

TEST(RunReport, HasTheAgreedMembers) {
    RunReport report;
    report.frames = 12;
    report.gameSeconds = 0.2;
    report.hasPlayer = true;
    report.playerPosition = {1, 0, -2};
    // The text is parsed rather than compared, so the order of members and the layout are free to
    // change.
    nlohmann::json json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["frames"], 12);
    EXPECT_EQ(json["game_seconds"], 0.2);
    for (const char* key : {"wall_seconds", "frame_ms_p50", "frame_ms_p99"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["player_position"], (nlohmann::json{{"x", 1.0}, {"y", 0.0}, {"z", -2.0}}));
    report.hasPlayer = false;
    // Without a player the position reads as null, even though the report still holds the old
    // coordinates.
    EXPECT_TRUE(nlohmann::json::parse(report.ToJson())["player_position"].is_null());
}

TEST(Screenshot, WritesAPngThatReadsBackTheSame) {
    RgbImage image;
    image.width = 3;
    image.height = 2;
    // Three bytes a pixel, row by row: 3 x 2 x 3 = 18 values. The sides differ and the colours are
    // all distinct, so swapped channels, rows or sides would show.
    image.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    std::string path = (std::filesystem::temp_directory_path() / "magicshop-screenshot-test.png").string();
    std::string error;
    ASSERT_TRUE(Screenshot::WritePng(path, image, error)) << error;
    RgbImage back;
    ASSERT_TRUE(Screenshot::ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    std::filesystem::remove(path);
}

TEST(Screenshot, FailuresSayWhy) {
    // Two by two pixels of three bytes make 12, so this picture is valid and only the path can
    // fail.
    RgbImage image{2, 2, std::vector<std::uint8_t>(12, 0)};
    std::string error;
    EXPECT_FALSE(Screenshot::WritePng("/nonexistent/dir/shot.png", image, error));
    EXPECT_NE(error.find("cannot write /nonexistent/dir/shot.png"), std::string::npos) << error;
    // An empty picture is refused with a message of its own, which does not mention the path.
    EXPECT_FALSE(Screenshot::WritePng("/tmp/x.png", RgbImage{}, error));
    EXPECT_EQ(error, "no picture to write");

    std::string notPng = (std::filesystem::temp_directory_path() / "magicshop-not-a.png").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // ReadPng opens it.
    std::ofstream(notPng) << "plain text";
    EXPECT_FALSE(Screenshot::ReadPng(notPng, image, error));
    EXPECT_NE(error.find("is not a readable PNG"), std::string::npos) << error;
    std::filesystem::remove(notPng);
}

TEST(Lighting, FacesTowardsTheSunAreBrighterAndNothingPassesWhite) {
    engine::Color base{0.5f, 0.4f, 0.3f, 1};
    // Subtracting from zero turns the light's direction round. A face that looks away from the
    // light keeps the ambient share alone, with nothing taken off for the negative angle.
    engine::Color away = Lighting::Shade(base, engine::Vector3{0, 0, 0} - Lighting::ToLight());
    engine::Color toward = Lighting::Shade(base, Lighting::ToLight());
    EXPECT_FLOAT_EQ(away.r, 0.5f * Lighting::kAmbient);
    EXPECT_FLOAT_EQ(toward.r, 0.5f * (Lighting::kAmbient + Lighting::kDiffuse));
    // White turned fully to the light must come out at exactly 1, the top of the range.
    EXPECT_FLOAT_EQ(Lighting::Shade({1, 1, 1, 1}, Lighting::ToLight()).g, 1.0f);
}

}  // namespace
