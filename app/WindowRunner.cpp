#include "app/WindowRunner.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <limits>
#include <thread>

#include "app/AdOverlay.h"
#include "app/FrameTimes.h"
#include "app/GameSession.h"
#include "app/GlHeaders.h"
#include "app/Renderer.h"
#include "app/RunEnd.h"
#include "app/Screenshot.h"
#include "app/SignalHandling.h"
#include "app/UiDrawer.h"
#include "engine/base/AppSettings.h"
#include "engine/input/Key.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/ui/Screen.h"

namespace magicshop::app {
namespace {

using WallTime = std::chrono::steady_clock;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Texts are drawn at many sizes from one atlas; a large one keeps them sharp.
constexpr float kFontAtlasPixels = 48;
constexpr int kDefaultFrameRate = 60;
constexpr const char* kFailureTitle = "magicshop cannot start";

void NoDisplay(const char* reason) {
    std::fprintf(stderr,
                 "magicshop: no display to open a window on (%s). Run headless with `magicshop --headless "
                 "--seconds 60`, or under Xvfb with `xvfb-run -a ./scripts/play`.\n",
                 reason);
}

// How long a failure's message box waits for the player: as long as the player likes (0) in an
// open-ended run; a run that was told when to end (--seconds, --frames: a script, a test) waits
// no longer than it would have run, so nobody has to be there to close it.
double MessageBoxWait(const AppOptions& options) {
    if (options.seconds) return std::max(0.5, *options.seconds);
    if (options.frames) return std::max(0.5, static_cast<double>(*options.frames) / kDefaultFrameRate);
    return 0;
}

// A window run that cannot go on says why on standard error and, for a player who started it
// from a desktop and sees no terminal, in a message box. Returns the exit status, 1.
int FailInWindow(SDL_Window* window, const std::string& reason, double waitSeconds) {
    std::fprintf(stderr, "magicshop: %s\n", reason.c_str());
    std::fflush(stderr);
    if (window != nullptr) SDL_HideWindow(window);
    std::string text = reason;
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    auto show = [text] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kFailureTitle, text.c_str(), nullptr); };
    if (waitSeconds <= 0) {
        show();
        return 1;
    }
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> whenClosed = closed->get_future();
    std::thread box([show, closed] {
        show();
        closed->set_value();
    });
    if (whenClosed.wait_for(std::chrono::duration<double>(waitSeconds)) == std::future_status::ready) {
        box.join();
        return 1;
    }
    // Nobody closed it in time: leave at once. The box's thread is inside the windowing system,
    // which the normal teardown would shut under it.
    std::_Exit(1);
}

bool MapKey(SDL_Scancode code, engine::Key& key) {
    switch (code) {
        case SDL_SCANCODE_W:
            key = engine::Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = engine::Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = engine::Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = engine::Key::D;
            return true;
        case SDL_SCANCODE_UP:
            key = engine::Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = engine::Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = engine::Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = engine::Key::Right;
            return true;
        case SDL_SCANCODE_F1:
            key = engine::Key::F1;
            return true;
        case SDL_SCANCODE_GRAVE:
            key = engine::Key::Backquote;
            return true;
        default:
            return false;
    }
}

// Whether the current GL context draws on the processor.
bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    const std::string renderer(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

// The SDL window with its GL context and ImGui, torn down in reverse order.
class Window {
public:
    ~Window() {
        if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    // 1 when there is no display, -1 for other failures (reason in `error`), 0 when open.
    int Open(int width, int height, std::string& error) {
        // Touches are handled as touches; SDL must not also turn them into mouse events (or the
        // other way round).
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return 1;
        }
        sdl_ = true;
        // Without a display SDL falls back to drawing off screen, where nobody would see the
        // game; that is only wanted when asked for by name.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            error = "no X11 or Wayland display";
            return 1;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // Smoothed edges where a graphics card offers them; a plain framebuffer otherwise, and on
        // software rasterisers (Mesa's llvmpipe under Xvfb), where four samples a pixel cost more
        // than half of every frame.
        for (int samples : {4, 0}) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            window_ = SDL_CreateWindow("magicshop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
            if (window_ == nullptr) continue;
            context_ = SDL_GL_CreateContext(window_);
            if (context_ != nullptr && (samples == 0 || !SoftwareRenderer())) break;
            if (context_ != nullptr) SDL_GL_DeleteContext(context_);
            context_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (window_ == nullptr) {
            error = std::string("cannot open an OpenGL 3.3 core window: ") + SDL_GetError();
            return -1;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Frames are paced by the game's frame rate, not by the display (Xvfb has no vertical sync).
        SDL_GL_SetSwapInterval(0);

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        font_ = std::filesystem::exists(kFontFile) ? io.Fonts->AddFontFromFileTTF(kFontFile, kFontAtlasPixels)
                                                   : nullptr;
        if (font_ == nullptr) font_ = io.Fonts->AddFontDefault();
        imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        imguiGl_ = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!imguiSdl_ || !imguiGl_) {
            error = "cannot start Dear ImGui on the window";
            return -1;
        }
        return 0;
    }

    SDL_Window* Handle() const { return window_; }
    ImFont* Font() const { return font_; }
    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
    // Drawable pixels per window point (2 on a high-density display).
    float PixelsPerPoint() const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
        return w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    }

private:
    bool sdl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imguiSdl_ = false;
    bool imguiGl_ = false;
    ImFont* font_ = nullptr;
};

// The window's frame loop around one game session.
class WindowLoop {
public:
    WindowLoop(Window& window, GameSession& session, Renderer& renderer)
        : window_(window),
          session_(session),
          renderer_(renderer),
          ui_(window.Font()),
          ads_(engine::PlatformSdks::Of(session.GetScene())) {}

    void UpdateScreenSize() {
        window_.DrawableSize(width_, height_);
        engine::Screen::SetSize(width_, height_);
        engine::Screen::SetSafeArea({0, 0, static_cast<float>(width_), static_cast<float>(height_)});
    }

    // Runs until the game's end, a signal or the window closes; returns what ended it.
    std::string Run(FrameTimes& times, FrameSplit& split) {
        UpdateScreenSize();
        auto next = WallTime::now();
        std::string endedBy;
        while (true) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) Handle(event);
            if (SignalHandling::StopRequested()) return "signal";
            if (closed_) return "window closed";
            if (minimised_) {
                // In the background, as on a phone, the game does not run.
                SDL_WaitEventTimeout(nullptr, 100);
                next = WallTime::now();
                continue;
            }
            auto frameStart = WallTime::now();
            ads_.BeforeFrame(session_.GetScene(), session_.Input());
            session_.Step();
            ApplySleepTimeout();
            auto drawStart = WallTime::now();
            Draw();
            SDL_GL_SwapWindow(window_.Handle());
            auto frameEnd = WallTime::now();
            times.Add(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
            split.game.Add(std::chrono::duration<double, std::milli>(drawStart - frameStart).count());
            split.draw.Add(std::chrono::duration<double, std::milli>(frameEnd - drawStart).count());
            if (session_.ReachedEnd(endedBy)) return endedBy;
            Pace(next);
        }
    }

    // The current state drawn into the back buffer (not shown).
    void Draw() {
        renderer_.Draw(session_.GetScene(), width_, height_);
        // The world is handed on before the interface is built: a software rasteriser (Mesa's
        // llvmpipe) then draws it on its own threads meanwhile instead of after the whole frame
        // is in; a graphics card merely gets the commands sooner.
        glFlush();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ui_.Draw(session_.GetScene(), &session_.Pointer(), *ImGui::GetBackgroundDrawList(),
                 static_cast<float>(height_), window_.PixelsPerPoint());
        ads_.Draw(*ImGui::GetForegroundDrawList(), window_.Font(), static_cast<float>(width_),
                  static_cast<float>(height_), window_.PixelsPerPoint());
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Pace(WallTime::time_point& next) {
        int rate = engine::AppSettings::TargetFrameRate();
        if (rate <= 0) rate = kDefaultFrameRate;
        next += std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(1.0 / rate));
        auto now = WallTime::now();
        // A frame that ran long is not made up for by rushing the next ones.
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }

    // A desktop has no per-app dimming timer: the game either keeps the display awake (its
    // default, never sleep) or leaves it to the system's screen saver.
    void ApplySleepTimeout() {
        int timeout = engine::AppSettings::SleepTimeout();
        if (timeout == appliedSleepTimeout_) return;
        appliedSleepTimeout_ = timeout;
        if (timeout == engine::AppSettings::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    engine::Vector2 ScreenPoint(float windowX, float windowY) const {
        float ppp = window_.PixelsPerPoint();
        return engine::Screen::FromWindowPixels(windowX * ppp, windowY * ppp);
    }

    void Handle(const SDL_Event& e) {
        engine::InputSystem& input = session_.Input();
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(e.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    !ads_.PointerDown(ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y))))
                    input.PointerDown(
                        kMousePointer,
                        ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                        engine::PointerKind::Mouse);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(kMousePointer, ScreenPoint(static_cast<float>(e.motion.x),
                                                                 static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    !ads_.PointerUp(ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y))))
                    input.PointerUp(kMousePointer, ScreenPoint(static_cast<float>(e.button.x),
                                                               static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEWHEEL: {
                // A full-screen advertisement covers the game: the list under it does not move.
                if (e.wheel.which == SDL_TOUCH_MOUSEID || ads_.Covering()) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                float notches = static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                input.Wheel(ScreenPoint(static_cast<float>(x), static_cast<float>(y)), notches);
                break;
            }
            case SDL_FINGERDOWN:
                if (ads_.PointerDown(FingerPoint(e.tfinger))) break;
                input.PointerDown(FingerPointer(e.tfinger.fingerId), FingerPoint(e.tfinger),
                                  engine::PointerKind::Touch);
                break;
            case SDL_FINGERMOTION:
                input.PointerMove(FingerPointer(e.tfinger.fingerId), FingerPoint(e.tfinger));
                break;
            case SDL_FINGERUP:
                if (ads_.PointerUp(FingerPoint(e.tfinger))) break;
                input.PointerUp(FingerPointer(e.tfinger.fingerId), FingerPoint(e.tfinger));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                engine::Key key;
                if (e.key.repeat == 0 && MapKey(e.key.keysym.scancode, key)) {
                    if (e.type == SDL_KEYDOWN)
                        input.KeyDown(key);
                    else
                        input.KeyUp(key);
                }
                break;
            }
            default:
                break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                session_.SetPaused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!minimised_) session_.SetPaused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimised_ = true;
                session_.SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised_ = false;
                session_.SetPaused(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                closed_ = true;
                break;
            default:
                break;
        }
    }

    static constexpr int kMousePointer = 0;
    // Fingers are pointers 1 and up; the mouse is 0.
    static int FingerPointer(SDL_FingerID id) {
        return 1 + static_cast<int>(static_cast<std::uint64_t>(id) % 1000000);
    }
    engine::Vector2 FingerPoint(const SDL_TouchFingerEvent& f) const {
        return {f.x * static_cast<float>(width_), (1 - f.y) * static_cast<float>(height_)};
    }

    Window& window_;
    GameSession& session_;
    Renderer& renderer_;
    UiDrawer ui_;
    AdOverlay ads_;
    int width_ = 0, height_ = 0;
    bool closed_ = false;
    bool minimised_ = false;
    int appliedSleepTimeout_ = std::numeric_limits<int>::min();  // not yet applied
};

double SecondsSince(WallTime::time_point start) {
    return std::chrono::duration<double>(WallTime::now() - start).count();
}

}  // namespace

int RunWindow(const AppOptions& options) {
    auto loadStart = WallTime::now();
    Window window;
    std::string error;
    int opened = window.Open(options.width, options.height, error);
    if (opened == 1) {
        NoDisplay(error.c_str());
        return 1;
    }
    if (opened != 0) return FailInWindow(window.Handle(), error, MessageBoxWait(options));
    Renderer renderer;
    if (!renderer.Init(error)) return FailInWindow(window.Handle(), error, MessageBoxWait(options));
    GameSession session(options, std::make_shared<engine::WallClock>());
    if (!session.Start(error)) return FailInWindow(window.Handle(), error, MessageBoxWait(options));
    double loadSeconds = SecondsSince(loadStart);

    WindowLoop loop(window, session, renderer);
    FrameTimes times;
    FrameSplit split;
    auto loopStart = WallTime::now();
    std::string endedBy = loop.Run(times, split);
    double wallSeconds = SecondsSince(loopStart);

    int status = 0;
    if (!options.screenshot.empty()) {
        loop.Draw();
        glFinish();
        RgbImage image = Screenshot::CaptureFramebuffer(loop.Width(), loop.Height());
        if (!Screenshot::WritePng(options.screenshot, image, error)) {
            std::fprintf(stderr, "magicshop: %s\n", error.c_str());
            status = 1;
        }
    }
    int finished = FinishRun(session, "window", endedBy, times, wallSeconds, loadSeconds, &split);
    return status != 0 ? status : finished;
}

}  // namespace magicshop::app
