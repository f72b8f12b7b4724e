#include <poll.h>

#include <cmath>
#include <set>

#include "AppTestSupport.h"
#include "app/Lighting.h"
#include "app/Screenshot.h"

namespace {

using app_test::AppTest;

// An X server without a screen of its own, started and stopped by the test.
class Xvfb {
public:
    // False with the reason when the server cannot start.
    bool Start(std::string& why) {
        std::string program = FindProgram("Xvfb");
        if (program.empty()) {
            why = "Xvfb is not installed (scripts/deps.sh test installs it)";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe for Xvfb's display number";
            return false;
        }
        // -displayfd: the server picks a free display and writes its number to the pipe when ready.
        std::vector<std::string> argv = {program,     "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1024x1100x24",
                                         "-nolisten", "tcp"};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            why = "Xvfb could not be started";
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, 200) <= 0) continue;
            char buffer[32];
            ssize_t n = read(fds[0], buffer, sizeof(buffer));
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            why = "Xvfb did not report a display within 20 s";
            return false;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    static std::string FindProgram(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "/usr/bin:/bin");
        for (std::string d; std::getline(dirs, d, ':');)
            if (access((std::filesystem::path(d) / name).c_str(), X_OK) == 0)
                return (std::filesystem::path(d) / name).string();
        return {};
    }
    pid_t pid_ = -1;
    std::string display_;
};

// The sanitizer build's leak check would report the graphics stack's own leaks (Mesa's shader
// compiler, the D-Bus connection SDL opens): allocations made inside libraries that are unloaded
// before the check runs, so not even their names are left to suppress them by. The game's own
// code is leak-checked by the headless runs, which share it.
std::map<std::string, std::string> WindowEnvironment(const std::string& display) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    return {{"DISPLAY", display},
            {"WAYLAND_DISPLAY", ""},
            {"SDL_VIDEODRIVER", ""},
            {"XAUTHORITY", ""},
            {"ASAN_OPTIONS", options}};
}

engine::Color LevelColor(const std::string& objectName) {
    nlohmann::json level =
        AppTest::ReadJson(std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets/levels/shop.scene.json");
    nlohmann::json color;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.value("name", "") == objectName)
            for (const auto& c : o["components"])
                if (c["type"] == "PrimitiveRenderer") color = c["fields"]["color"];
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& o : level["objects"]) walk(o);
    return {color["r"].get<float>(), color["g"].get<float>(), color["b"].get<float>(), 1};
}

TEST_F(AppTest, WindowUnderXvfbShowsTheShopFloorAndThePlayer) {
    Xvfb server;
    std::string why;
    if (!server.Start(why)) {
        if (std::getenv("MAGICSHOP_REQUIRE_XVFB") != nullptr) FAIL() << why;
        GTEST_SKIP() << "window smoke test skipped: " << why;
    }
    std::string shot = (dir / "shot.png").string();
    std::string report = (dir / "report.json").string();
    app_test::ProcessResult r =
        Run({"--frames", "30", "--width", "360", "--height", "640", "--data-dir", DataDir(), "--screenshot",
             shot, "--report", report, "--log-level", "error"},
            std::chrono::seconds(180), WindowEnvironment(server.Display()));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    nlohmann::json figures = ReadJson(report);
    EXPECT_EQ(figures["mode"], "window");
    EXPECT_EQ(figures["frames"], 30);
    EXPECT_EQ(figures["ended_by"], "frames");
    // Each frame's parts: the game's step and the drawing, neither longer than the whole.
    for (const char* part : {"game_ms_p50", "draw_ms_p50", "game_ms_p99", "draw_ms_p99"}) {
        ASSERT_TRUE(figures.contains(part)) << part;
        EXPECT_GT(figures[part].get<double>(), 0) << part;
    }
    EXPECT_LE(figures["game_ms_p50"].get<double>(), figures["frame_ms_p50"].get<double>() * 1.01);
    EXPECT_LE(figures["draw_ms_p99"].get<double>(), figures["frame_ms_max"].get<double>() * 1.01);
    // Closing the window's run pauses the game first: the saved game is on disk.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(DataDir()) / "vemraconfig.slsy"));

    magicshop::app::RgbImage image;
    ASSERT_TRUE(magicshop::app::Screenshot::ReadPng(shot, image, why)) << why;
    EXPECT_EQ(image.width, 360);
    EXPECT_EQ(image.height, 640);

    // The floor, lit from above, as the renderer shades a face that looks straight up.
    engine::Color floor = magicshop::app::Lighting::Shade(LevelColor("Floor"), {0, 1, 0});
    int expected[3] = {static_cast<int>(std::lround(floor.r * 255)),
                       static_cast<int>(std::lround(floor.g * 255)),
                       static_cast<int>(std::lround(floor.b * 255))};
    size_t floorPixels = 0, robePixels = 0;
    std::set<int> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (std::abs(p[0] - expected[0]) <= 4 && std::abs(p[1] - expected[1]) <= 4 &&
                std::abs(p[2] - expected[2]) <= 4)
                ++floorPixels;
            // The player's blue robe, in the middle of the view where the camera keeps it.
            if (std::abs(x - image.width / 2) < image.width / 5 && p[2] > 140 && p[2] > p[0] + 80)
                ++robePixels;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    const size_t all = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    EXPECT_GT(floorPixels, all / 5) << "floor colour " << expected[0] << "," << expected[1] << ","
                                    << expected[2];
    EXPECT_GT(robePixels, 200u);
    EXPECT_GT(colours.size(), 50u) << "a picture, not a blank";
}

TEST_F(AppTest, WithoutADisplayTheWindowSaysHowToRun) {
    app_test::ProcessResult r = Run({"--frames", "5", "--data-dir", DataDir()}, std::chrono::seconds(60),
                                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A window run's inputs, recorded on the wall clock under Xvfb, replay headless to the same game.
TEST_F(AppTest, ARecordedWindowRunReplaysHeadlessToTheSameSavedGame) {
    Xvfb server;
    std::string why;
    if (!server.Start(why)) {
        if (std::getenv("MAGICSHOP_REQUIRE_XVFB") != nullptr) FAIL() << why;
        GTEST_SKIP() << "window recording test skipped: " << why;
    }
    const std::string script = WriteText("walk.json", R"({"steps": [{"duration": 0.4, "direction": {"x": 0.6, "y": 0.8}},
      {"duration": 0.2, "pressed": false}, {"duration": 0.5, "direction": {"x": -1, "y": 0}}]})");
    const std::string recording = (dir / "window.rec").string();
    const std::string windowData = (dir / "window-data").string();
    app_test::ProcessResult r =
        Run({"--frames", "60", "--width", "360", "--height", "640", "--data-dir", windowData, "--joystick-script",
             script, "--record", recording, "--report", (dir / "window.json").string(), "--log-level", "error"},
            std::chrono::seconds(180), WindowEnvironment(server.Display()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json windowReport = ReadJson(dir / "window.json");
    ASSERT_EQ(windowReport["mode"], "window");

    nlohmann::json replayed = RunHeadless({"--replay", recording}, "replay.json");
    EXPECT_EQ(replayed["ended_by"], "replay");
    EXPECT_EQ(replayed["frames"], 60);
    EXPECT_EQ(replayed["screen"], windowReport["screen"]);
    EXPECT_EQ(replayed["game_seconds"], windowReport["game_seconds"]);
    EXPECT_EQ(replayed["player_position"], windowReport["player_position"]);
    EXPECT_EQ(replayed["figures"], windowReport["figures"]);
    const std::string saved = app_test::ReadFile(std::filesystem::path(windowData) / "vemraconfig.slsy");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(app_test::ReadFile(std::filesystem::path(DataDir()) / "vemraconfig.slsy"), saved);
}

}  // namespace
