#include <poll.h>

#include <cmath>
#include <set>
#include <thread>

#include "AppTestSupport.h"
#include "app/Lighting.h"
#include "app/Renderer.h"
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

// Two tall towers seen from straight above, one of them mirrored (negative x scale): each shows
// its lit top and nothing else. Drawing the far faces instead would show the floor of the tower
// through its walls, a small square far down in a frame of sides; a wrong light would miss the
// top's colour.
TEST_F(AppTest, SolidShapesShowTheirNearFacesLitOnceAFace) {
    Xvfb server;
    std::string why;
    if (!server.Start(why)) {
        if (std::getenv("MAGICSHOP_REQUIRE_XVFB") != nullptr) FAIL() << why;
        GTEST_SKIP() << "window test skipped: " << why;
    }
    const std::string level = WriteText("towers.json", R"({"objects": [
      {"id": 1, "name": "Main Camera", "tag": "MainCamera",
       "transform": {"position": {"x": 0, "y": 8, "z": 0}, "rotation": {"x": 90, "y": 0, "z": 0}},
       "components": [{"type": "Camera", "id": 2,
                       "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 100}}]},
      {"id": 3, "name": "Tower", "transform": {"position": {"x": -1.1, "y": 2, "z": 0}, "scale": {"x": 1, "y": 4, "z": 1}},
       "components": [{"type": "PrimitiveRenderer", "id": 4,
                       "fields": {"primitive": "Box", "color": {"r": 0.3, "g": 0.6, "b": 0.9, "a": 1}}}]},
      {"id": 5, "name": "Mirrored", "transform": {"position": {"x": 1.1, "y": 2, "z": 0}, "scale": {"x": -1, "y": 4, "z": 1}},
       "components": [{"type": "PrimitiveRenderer", "id": 6,
                       "fields": {"primitive": "Box", "color": {"r": 0.3, "g": 0.6, "b": 0.9, "a": 1}}}]}
    ]})");
    const std::string shot = (dir / "towers.png").string();
    app_test::ProcessResult r =
        Run({"--level", level, "--frames", "3", "--width", "200", "--height", "200", "--data-dir", DataDir(),
             "--screenshot", shot, "--log-level", "error"},
            std::chrono::seconds(120), WindowEnvironment(server.Display()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    magicshop::app::RgbImage image;
    ASSERT_TRUE(magicshop::app::Screenshot::ReadPng(shot, image, why)) << why;

    const engine::Color top = magicshop::app::Lighting::Shade({0.3f, 0.6f, 0.9f, 1}, {0, 1, 0});
    const int expected[3] = {static_cast<int>(std::lround(top.r * 255)), static_cast<int>(std::lround(top.g * 255)),
                             static_cast<int>(std::lround(top.b * 255))};
    // The tops are 1 unit across 4 below the camera, whose view is 2 x 4 tan 30 degrees across:
    // about 43 pixels square each. A tower's floor would be about 22.
    for (int side : {-1, 1}) {
        SCOPED_TRACE(side < 0 ? "the tower" : "the mirrored tower");
        size_t lit = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = side < 0 ? 0 : image.width / 2; x < (side < 0 ? image.width / 2 : image.width); ++x) {
                const std::uint8_t* p = image.At(x, y);
                if (std::abs(p[0] - expected[0]) <= 2 && std::abs(p[1] - expected[1]) <= 2 &&
                    std::abs(p[2] - expected[2]) <= 2)
                    ++lit;
            }
        EXPECT_GT(lit, 40u * 40u);
        EXPECT_LT(lit, 46u * 46u);
    }
}

TEST_F(AppTest, WithoutADisplayTheWindowSaysHowToRun) {
    app_test::ProcessResult r = Run({"--frames", "5", "--data-dir", DataDir()}, std::chrono::seconds(60),
                                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}

// The names of the windows on `display`, as xwininfo lists them; empty without xwininfo.
std::string WindowNames(const std::string& display) {
    std::string command = "xwininfo -root -tree -display " + display + " 2>/dev/null";
    std::string names;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) names += buffer;
        pclose(pipe);
    }
    return names;
}

// ---- What a player sees: screenshots of scripted runs, judged by regions of pixels ------------

// Runs the window on its own Xvfb server with a script and reads the last frame.
class ScreenTest : public AppTest {
protected:
    magicshop::app::RgbImage Take(const std::string& name, std::vector<std::string> arguments,
                                  const std::string& script = "") {
        std::string shot = (dir / (name + ".png")).string();
        std::vector<std::string> all = {"--data-dir", (dir / ("data-" + name)).string(), "--screenshot", shot,
                                        "--log-level", "error"};
        if (!script.empty()) {
            all.push_back("--joystick-script");
            all.push_back(WriteText(name + ".json", script));
        }
        all.insert(all.end(), arguments.begin(), arguments.end());
        app_test::ProcessResult r = Run(all, std::chrono::seconds(180), WindowEnvironment(server.Display()));
        magicshop::app::RgbImage image;
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        std::string why;
        EXPECT_TRUE(magicshop::app::Screenshot::ReadPng(shot, image, why)) << name << ": " << why;
        return image;
    }

    Xvfb server;
};

struct Region {
    int x0, y0, x1, y1;  // pixels from the top left, end exclusive
};

// How many pixels of `region` satisfy `test`.
template <typename Test>
int Count(const magicshop::app::RgbImage& image, Region r, Test test) {
    int n = 0;
    for (int y = std::max(0, r.y0); y < std::min(image.height, r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(image.width, r.x1); ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (test(p[0], p[1], p[2])) ++n;
        }
    return n;
}

bool Near(int r, int g, int b, engine::Color c, int tolerance) {
    return std::abs(r - static_cast<int>(std::lround(c.r * 255))) <= tolerance &&
           std::abs(g - static_cast<int>(std::lround(c.g * 255))) <= tolerance &&
           std::abs(b - static_cast<int>(std::lround(c.b * 255))) <= tolerance;
}

bool TextWhite(int r, int g, int b) {
    return r >= 250 && g >= 250 && b >= 250;
}

float Luminance(int r, int g, int b) {
    return 0.3f * static_cast<float>(r) + 0.59f * static_cast<float>(g) + 0.11f * static_cast<float>(b);
}

// Rows of the picture that are mostly the empty space around the shop.
int VoidRows(const magicshop::app::RgbImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height; ++y) {
        int empty = Count(image, {0, y, image.width, y + 1}, [](int r, int g, int b) {
            return Near(r, g, b, magicshop::app::Renderer::kBackground, 3);
        });
        if (empty * 2 > image.width) ++rows;
    }
    return rows;
}

// The bounds of the white pixels joined (side by side) to the first white pixel found scanning the
// rows of `region` from the top: the ring of a round button drawn whole is as tall as it is wide.
Region WhiteShapeFromTop(const magicshop::app::RgbImage& image, Region r) {
    auto white = [&](int x, int y) {
        const std::uint8_t* p = image.At(x, y);
        return TextWhite(p[0], p[1], p[2]);
    };
    std::vector<std::pair<int, int>> open;
    for (int y = std::max(0, r.y0); y < std::min(image.height, r.y1) && open.empty(); ++y)
        for (int x = std::max(0, r.x0); x < std::min(image.width, r.x1) && open.empty(); ++x)
            if (white(x, y)) open.push_back({x, y});
    if (open.empty()) return {0, 0, 0, 0};
    Region box{open[0].first, open[0].second, open[0].first + 1, open[0].second + 1};
    std::set<std::pair<int, int>> seen(open.begin(), open.end());
    while (!open.empty()) {
        auto [x, y] = open.back();
        open.pop_back();
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height || !white(nx, ny)) continue;
            if (seen.insert({nx, ny}).second) open.push_back({nx, ny});
        }
    }
    return box;
}

// From the start, walking to the upgrade station and stopping there; walking through it.
constexpr const char* kStopInShop =
    R"({"steps": [{"duration": 0.8, "direction": {"x": -0.36, "y": -0.93}}, {"duration": 1.5, "pressed": false}]})";
constexpr const char* kWalkThroughShop =
    R"({"steps": [{"duration": 2.0, "direction": {"x": -0.36, "y": -0.93}},
                  {"duration": 1.0, "direction": {"x": 1, "y": 0}}, {"duration": 0.5, "pressed": false}]})";
constexpr const char* kToTheFrontWall =
    R"({"steps": [{"duration": 2.5, "direction": {"x": 0, "y": -1}}, {"duration": 0.5, "pressed": false}]})";
constexpr const char* kToTheLeftWall =
    R"({"steps": [{"duration": 2.5, "direction": {"x": -1, "y": 0}}, {"duration": 0.5, "pressed": false}]})";

#define START_XVFB_OR_SKIP()                                                      \
    {                                                                             \
        std::string why_;                                                         \
        if (!server.Start(why_)) {                                                \
            if (std::getenv("MAGICSHOP_REQUIRE_XVFB") != nullptr) FAIL() << why_; \
            GTEST_SKIP() << "screenshot test skipped: " << why_;                  \
        }                                                                         \
    }

// At the start, portrait: the coin counter shows its coin and a readable count, and every label
// above a station is whole on the screen and clear of the counter.
TEST_F(ScreenTest, TheStartShowsTheCoinCounterAndWholeLabels) {
    START_XVFB_OR_SKIP();
    magicshop::app::RgbImage image = Take("start", {"--seconds", "2", "--width", "540", "--height", "960"});
    ASSERT_EQ(image.width, 540);

    // The counter sits in the top left: a coin picture, then the count in gold on a dark pill.
    Region coin{14, 14, 72, 66}, count{72, 14, 159, 66};
    auto gold = [](int r, int g, int b) { return r > 225 && g > 160 && g < 225 && b < 110; };
    EXPECT_GT(Count(image, coin, gold), 600) << "the coin picture";
    int text = Count(image, count, [](int r, int g, int b) { return r > 220 && g > 190 && b < 170; });
    EXPECT_GT(text, 40) << "the count's digits";
    // Readable: the pill around the digits is dark, far from the digits' brightness.
    float sum = 0;
    int dark = Count(image, count, [&](int r, int g, int b) {
        bool digit = r > 150 && g > 120;
        if (!digit) sum += Luminance(r, g, b);
        return !digit;
    });
    ASSERT_GT(dark, 0);
    EXPECT_LT(sum / static_cast<float>(dark), 90.0f) << "the counter's background";

    // Labels are drawn (white letters), none at the screen's edges where a cut one would be, and
    // none inside the counter.
    EXPECT_GT(Count(image, {0, 0, image.width, image.height}, TextWhite), 300);
    EXPECT_EQ(Count(image, {0, 0, 3, image.height}, TextWhite), 0) << "a label cut at the left edge";
    EXPECT_EQ(Count(image, {image.width - 3, 0, image.width, image.height}, TextWhite), 0)
        << "a label cut at the right edge";
    EXPECT_EQ(Count(image, {14, 14, 159, 66}, TextWhite), 0) << "a label under the coin counter";
}

// The upgrade shop opens for a player who stops in its trigger, not for one who walks through.
TEST_F(ScreenTest, TheShopViewOpensWhenThePlayerStopsInItsTrigger) {
    START_XVFB_OR_SKIP();
    // The shop darkens the whole world behind its items.
    auto shopDark = [](int r, int g, int b) { return r < 45 && g < 40 && b < 60 && b > r; };
    auto gold = [](int r, int g, int b) { return r > 225 && g > 160 && b < 110; };
    for (auto [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        std::vector<std::string> size = {"--seconds", "2.5", "--width", std::to_string(width), "--height",
                                         std::to_string(height)};
        magicshop::app::RgbImage open = Take("shop" + std::to_string(width), size, kStopInShop);
        Region middle{width / 4, height / 4, width * 3 / 4, height * 3 / 4};
        const int area = (width / 2) * (height / 2);
        EXPECT_GT(Count(open, middle, shopDark), area / 3) << width << "x" << height << ": the shop view";
        // Its items: gold titles and the coin pictures of their prices.
        EXPECT_GT(Count(open, {0, height / 8, width, height}, gold), 300) << width << "x" << height;
        // The close button's white cross in the top right.
        EXPECT_GT(Count(open, {width - width / 4, 0, width, height / 6}, TextWhite), 100) << width << "x" << height;
        // Its ring is whole: clear of the window's edges and not hidden in part under the tabs.
        Region ring = WhiteShapeFromTop(open, {width - width / 8, 0, width, height / 4});
        const int ringWidth = ring.x1 - ring.x0, ringHeight = ring.y1 - ring.y0;
        EXPECT_GT(ringWidth, 30) << width << "x" << height << ": the close button's ring";
        EXPECT_GE(ring.y0, 3) << width << "x" << height << ": the close button cut at the top";
        EXPECT_LE(ring.x1, width - 3) << width << "x" << height << ": the close button cut at the right";
        EXPECT_NEAR(ringHeight, ringWidth, ringWidth / 10) << width << "x" << height << ": the close button cut";
    }
    magicshop::app::RgbImage passed =
        Take("walked", {"--seconds", "3.5", "--width", "540", "--height", "960"}, kWalkThroughShop);
    EXPECT_LT(Count(passed, {135, 240, 405, 720}, shopDark), 135 * 480 / 10) << "the shop opened for a passing player";
}

// With the mobile services the banner is drawn as a light strip across the bottom once the SDK
// has it on screen (a few seconds after the start), and not before.
TEST_F(ScreenTest, TheMobileBannerIsDrawnAtTheBottom) {
    START_XVFB_OR_SKIP();
    auto light = [](int r, int g, int b) { return r > 195 && g > 205 && b > 215; };
    magicshop::app::RgbImage early = Take("early", {"--seconds", "1", "--mobile"});
    magicshop::app::RgbImage shown = Take("banner", {"--seconds", "6", "--mobile"});
    Region strip{0, 960 - 40, 540, 960};
    const int area = 540 * 40;
    EXPECT_GT(Count(shown, strip, light), area * 6 / 10) << "the banner strip";
    EXPECT_LT(Count(early, strip, light), area / 10) << "a banner before the SDK shows one";
    // The badge every ad carries, near the strip's right end.
    EXPECT_GT(Count(shown, {540 - 80, 960 - 70, 540, 960}, [](int r, int g, int b) {
                  return r > 230 && g > 160 && g < 215 && b < 90;
              }),
              100);
}

// Wherever the player goes the camera shows the shop and the player, never the space outside.
TEST_F(ScreenTest, TheCameraShowsNoVoidAndKeepsThePlayerInView) {
    START_XVFB_OR_SKIP();
    // The player's deep blue robe (the shelves' light blue mats and wares are lighter and greener).
    auto robe = [](int r, int g, int b) { return r < 80 && g < 115 && b > 140 && b > r + 90; };
    for (auto [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        // Past the tutorial's first camera focus, which shows the first fireplace for a while.
        std::vector<std::string> size = {"--seconds", "6", "--width", std::to_string(width), "--height",
                                         std::to_string(height)};
        std::string tag = std::to_string(width) + "x" + std::to_string(height);
        magicshop::app::RgbImage front = Take("front" + tag, size, kToTheFrontWall);
        EXPECT_EQ(VoidRows(front), 0) << tag << ": empty rows at the front wall";
        EXPECT_GT(Count(front, {0, 0, width, height}, robe), 400) << tag << ": the player at the front wall";
        magicshop::app::RgbImage left = Take("left" + tag, size, kToTheLeftWall);
        EXPECT_GT(Count(left, {0, 0, width, height}, robe), 400) << tag << ": the player at the left wall";
    }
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

// The rows of `region` holding at least `least` pixels that pass `test`, joined into bands of
// adjacent rows: (first row, last row) each, top to bottom.
template <typename Test>
std::vector<std::pair<int, int>> Bands(const magicshop::app::RgbImage& image, Region r, int least, Test test) {
    std::vector<std::pair<int, int>> bands;
    for (int y = std::max(0, r.y0); y < std::min(image.height, r.y1); ++y) {
        if (Count(image, {r.x0, y, r.x1, y + 1}, test) < least) continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.push_back({y, y});
    }
    return bands;
}

// In the Fireplaces tab of the shop: the tab pressed after the view opens; then, for `swipes`
// times, a finger drawn up the list.
std::string FireplacesScript(float tabY, int swipes) {
    std::string steps = R"({"duration": 0.8, "direction": {"x": -0.36, "y": -0.93}}, {"duration": 1.7, "pressed": false},
        {"duration": 0.2, "pressed": false, "tap": {"x": 0.83, "y": )" + std::to_string(tabY) + R"(}},
        {"duration": 0.4, "pressed": false})";
    for (int i = 0; i < swipes; ++i)
        steps += R"(, {"duration": 0.5, "pressed": false, "tap": {"x": 0.3, "y": 0.2, "to": {"x": 0.3, "y": 0.72}}},
                    {"duration": 0.2, "pressed": false})";
    return R"({"steps": [)" + steps + "]}";
}

// Seven fireplaces do not fit a landscape window's shop: the list scrolls, says that more is
// below, and its last card can be brought whole into view; in portrait all seven show at once.
TEST_F(ScreenTest, TheFireplacesListScrollsToItsLastCardInLandscape) {
    START_XVFB_OR_SKIP();
    // A card's face, and the chevron that says the list goes on.
    auto card = [](int r, int g, int b) {
        return std::abs(r - 50) <= 6 && std::abs(g - 38) <= 6 && std::abs(b - 76) <= 6;
    };
    auto chevron = [](int r, int g, int b) { return r > 235 && g > 195 && g < 230 && b > 80 && b < 140; };
    // The page ends 150 of the canvas's 1080 units above the bottom (75 pixels at this size);
    // cards are 170 units (85 pixels) tall.
    const int width = 960, height = 540, pageBottom = height - 75, cardHeight = 85;
    const std::vector<std::string> size = {"--width", "960", "--height", "540"};
    // Between the cards' gems and their price buttons, where only the card's face shows.
    auto column = [&](const magicshop::app::RgbImage& image) {
        return Bands(image, {width * 594 / 1000, 0, width * 594 / 1000 + 1, height}, 1, card);
    };
    auto withSeconds = [&](const char* seconds) {
        std::vector<std::string> all = size;
        all.insert(all.end(), {"--seconds", seconds});
        return all;
    };

    magicshop::app::RgbImage top = Take("fireTop", withSeconds("3.3"), FireplacesScript(0.79f, 0));
    EXPECT_GT(Count(top, {width / 2 - 40, pageBottom - 40, width / 2 + 40, pageBottom}, chevron), 80)
        << "no hint that more cards are below";
    for (auto [y0, y1] : column(top)) EXPECT_LE(y1, pageBottom) << "a card drawn past the list's foot";

    magicshop::app::RgbImage end = Take("fireEnd", withSeconds("4.8"), FireplacesScript(0.79f, 2));
    std::vector<std::pair<int, int>> cards = column(end);
    ASSERT_FALSE(cards.empty()) << "no cards after scrolling";
    auto [lastTop, lastFoot] = cards.back();
    EXPECT_LT(lastFoot, pageBottom - 3) << "the last card cut at the list's foot";
    EXPECT_GE(lastFoot - lastTop + 1, cardHeight - 4) << "the last card is not whole";
    EXPECT_LT(Count(end, {width / 2 - 40, pageBottom - 40, width / 2 + 40, pageBottom}, chevron), 10)
        << "a hint of more below at the end of the list";
    EXPECT_GT(Count(end, {width / 2 - 40, 140, width / 2 + 40, 190}, chevron), 80) << "no hint of more above";

    magicshop::app::RgbImage portrait =
        Take("firePortrait", {"--seconds", "3.3", "--width", "540", "--height", "960"}, FireplacesScript(0.883f, 0));
    int whole = 0;
    for (auto [y0, y1] : Bands(portrait, {540 * 594 / 1000, 0, 540 * 594 / 1000 + 1, 960}, 1, card))
        if (y1 - y0 + 1 >= cardHeight - 4) ++whole;
    EXPECT_EQ(whole, 7) << "portrait shows every fireplace's card whole";
}

// A wide window sees the room from closer; the station names stay a modest part of its height
// (before, "Upgrades" and "Cashbox" covered the lower fifth of the floor) and still read.
TEST_F(ScreenTest, StationLabelsStaySmallInLandscape) {
    START_XVFB_OR_SKIP();
    magicshop::app::RgbImage image = Take("labels", {"--seconds", "2", "--width", "960", "--height", "540"});
    // The letters of "Upgrades" (lower left of the middle) and "Cashbox" (lower right), as bands of rows.
    const Region upgrades{192, 270, 460, 540}, cashbox{576, 270, 960, 540};
    for (Region r : {upgrades, cashbox}) {
        std::vector<std::pair<int, int>> bands = Bands(image, r, 2, TextWhite);
        ASSERT_FALSE(bands.empty()) << "no label at x " << r.x0;
        int tallest = 0;
        for (auto [y0, y1] : bands) tallest = std::max(tallest, y1 - y0 + 1);
        EXPECT_LE(tallest, 540 / 20) << "label letters at x " << r.x0 << " over a twentieth of the height";
        EXPECT_GE(tallest, 10) << "label letters at x " << r.x0 << " too small to read";
    }
}

// A player who starts the game from a desktop sees no terminal: a data directory the game cannot
// save in is also told in a message box, and the run still fails with the headless run's line.
TEST_F(ScreenTest, AWindowThatCannotSaveSaysSoInAMessageBoxToo) {
    START_XVFB_OR_SKIP();
    const std::string data = app_test::UnwritableDirectory(dir);
    if (data.empty()) GTEST_SKIP() << "no directory here refuses this process's writes";
    app_test::ProcessResult headless = Run({"--headless", "--frames", "5", "--data-dir", data});
    ASSERT_EQ(headless.exitCode, 1);

    // A run given --seconds waits for the box's OK no longer than that.
    app_test::ChildProcess window(Binary(), {"--seconds", "4", "--data-dir", data}, dir,
                                  WindowEnvironment(server.Display()));
    ASSERT_TRUE(window.Started());
    bool listed = !WindowNames(server.Display()).empty();
    bool boxShown = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
         listed && !boxShown && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        boxShown = WindowNames(server.Display()).find("\"magicshop cannot start\"") != std::string::npos;
    app_test::ProcessResult r = window.Wait(std::chrono::seconds(60));
    EXPECT_FALSE(r.timedOut) << "the box held the run past its end";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, headless.err) << "the same line as the headless run";
    EXPECT_NE(r.err.find("cannot be saved in " + data), std::string::npos) << r.err;
    if (!listed) GTEST_SKIP() << "xwininfo is not installed: the message box was not looked for";
    EXPECT_TRUE(boxShown) << "no message box on the display (SDL draws it with the X core fonts: "
                             "scripts/deps.sh test installs them)";
}

}  // namespace
