#include "app/GameSession.h"

#include <algorithm>

#include "app/AppRegistration.h"
#include "app/DataDirectory.h"
#include "app/EmbeddedLevel.h"
#include "app/JoystickScript.h"
#include "core/registry/RegistrySearchSystem.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/SceneFile.h"
#include "engine/base/DevicePlatform.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"  // CameraBrain.h needs it complete
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/sdk/SdkDispatchSystem.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Screen.h"
#include "game/bootstrap/LocalDB.h"
#include "game/player/Player.h"

namespace magicshop::app {
namespace {

engine::LogLevel ConsoleLevel(ConsoleLogLevel level) {
    switch (level) {
        case ConsoleLogLevel::Warning:
            return engine::LogLevel::Warning;
        case ConsoleLogLevel::Error:
            return engine::LogLevel::Error;
        case ConsoleLogLevel::Info:
            break;
    }
    return engine::LogLevel::Log;
}

// The stick's radius follows the screen, so a drag feels the same on every window size: about
// an eighth of the shorter side, as on a phone.
float JoystickRadius(int width, int height) {
    return std::max(40.0f, 0.125f * static_cast<float>(std::min(width, height)));
}

// The simulated platform SDKs of a run. Headless, everything follows the virtual clock: the
// readiness check completes at a fixed frame and the device's local time starts at a fixed
// moment, so two runs with the same seed write the same SDK logs. A window run behaves as a
// device: the check completes on its own thread in wall-clock time, from the machine's local time.
engine::PlatformSdkConfig SdkSettings(bool headless) {
    engine::PlatformSdkConfig config;
    if (headless) {
        config.readiness.timing = engine::PlatformReadinessCheck::Timing::FrameLocked;
        config.notifications.localStartTime = "2024-05-01 10:00:00";
    } else {
        config.readiness.timing = engine::PlatformReadinessCheck::Timing::FreeRunning;
        // A person at the screen closes full-screen ads with their close button.
        config.ads.viewerClosesFullscreen = true;
    }
    return config;
}

}  // namespace

GameSession::GameSession(AppOptions options, std::shared_ptr<engine::Clock> clock)
    : options_(std::move(options)), clock_(std::move(clock)) {}

GameSession::~GameSession() {
    // Components may still call the registry or the log while the scene is torn down; the scene
    // goes first, while everything it may reach is still there.
    scene_.reset();
}

bool GameSession::Start(std::string& error) {
    engine::Log::SetConsoleLevel(ConsoleLevel(options_.logLevel));
    engine::DevicePlatform::Set(options_.mobile ? engine::DevicePlatform::Kind::Mobile
                                                : engine::DevicePlatform::Kind::Desktop);
    // Checked before anything is played: a run that cannot be saved would lose its progress.
    dataDirectory_ = DataDirectoryOf(options_);
    if (!PrepareDataDirectory(dataDirectory_, error)) return false;
    engine::Storage::SetPersistentDataPath(dataDirectory_);
    engine::Random::Shared().Seed(options_.seed);
    engine::Screen::SetSize(options_.width, options_.height);
    engine::Screen::SetSafeArea(
        {0, 0, static_cast<float>(options_.width), static_cast<float>(options_.height)});
    RegisterAllTypes();

    scene_ = std::make_unique<engine::Scene>(clock_);
    scene_->MakeActive();
    scene_->GetRandom().Seed(options_.seed);
    // The systems in the order the frame calls them: physics in the fixed steps; navigation,
    // animators, particles and registry lookups after the frame's updates; cameras last.
    scene_->AddSystem<engine::PhysicsWorld>();
    scene_->AddSystem<engine::NavigationSystem>();
    scene_->AddSystem<engine::AnimationSystem>();
    scene_->AddSystem<engine::ParticleSystemUpdater>();
    scene_->AddSystem<RegistrySearchSystem>();
    scene_->AddSystem<engine::CameraBrain>();
    input_ = scene_->AddSystem<engine::InputSystem>(*scene_);
    // Before the level loads: its services ask for the SDKs when they are created.
    engine::SdkDispatchSystem::Install(
        *scene_, std::make_shared<engine::PlatformSdks>(options_.seed, SdkSettings(options_.headless)));

    if (!LoadLevel(error)) return false;
    ConnectJoystick();

    if (!options_.joystickScript.empty()) {
        std::vector<engine::JoystickScriptStep> steps;
        bool repeat = false;
        if (!JoystickScript::Load(options_.joystickScript, steps, error, &repeat)) return false;
        for (const auto& step : steps) script_->Append(step);
        script_->SetRepeat(repeat);
        std::string text;
        std::vector<ScriptedTaps::Tap> taps;
        if (!engine::Storage::ReadAllText(options_.joystickScript, text) || !ScriptedTaps::Parse(text, taps, error)) {
            error = "joystick script " + options_.joystickScript + ": " + error;
            return false;
        }
        taps_ = ScriptedTaps(std::move(taps));
    }
    return true;
}

bool GameSession::LoadLevel(std::string& error) {
    engine::SceneLoadResult result =
        options_.level.empty()
            ? engine::SceneFile::LoadText(*scene_, EmbeddedLevelText(), EmbeddedLevelName(), false)
            : engine::SceneFile::Load(*scene_, options_.level, false);
    if (!result) {
        // The loader's error lines are not logged: this one message, printed by the runner, says it.
        std::string name = options_.level.empty() ? std::string(EmbeddedLevelName()) : options_.level;
        error = "the level " + name + " could not be loaded: " +
                (result.errors.empty() ? std::string("unknown error") : result.errors.front());
        if (result.errors.size() > 1)
            error += " (and " + std::to_string(result.errors.size() - 1) + " more problems)";
        return false;
    }
    // The floor is walkable for customers once the level stands; a level without floor has no
    // navigation, which is not an error for a level without customers.
    if (scene_->FindObjectOfType<engine::NavMeshSurface>(true) != nullptr) {
        scene_->GetSystem<engine::NavigationSystem>()->BuildNavMesh(*scene_);
    }
    return true;
}

void GameSession::ConnectJoystick() {
    script_ = std::make_shared<engine::ScriptSource>();
    pointer_ = std::make_shared<engine::PointerDragSource>(JoystickRadius(options_.width, options_.height));
    keyboard_ = std::make_shared<engine::KeyboardSource>();
    input_->AddPointerListener(pointer_);
    input_->AddKeyListener(keyboard_);
    engine::Joystick* joystick = scene_->FindObjectOfType<engine::Joystick>(true);
    if (joystick == nullptr) {
        engine::Log::Warning("The level has no Joystick; the player cannot be steered");
        return;
    }
    // A running script takes the stick; a person can still steer whenever it is not pressing.
    joystick->AddSource(script_);
    joystick->AddSource(pointer_);
    joystick->AddSource(keyboard_);
}

void GameSession::Step() {
    taps_.Update(scene_->GetTime().time, *input_);
    scene_->Step();
}

void GameSession::SetPaused(bool paused) {
    if (paused == paused_ || ended_) return;
    paused_ = paused;
    if (paused) {
        // Fingers and keys held when the app went away are not reported as lifted later.
        input_->CancelPointers();
        keyboard_->ReleaseAll();
    }
    scene_->ApplicationPause(paused);
}

void GameSession::End() {
    if (ended_) return;
    SetPaused(true);
    ended_ = true;
    scene_->ApplicationQuit();
}

bool GameSession::LastSaveFailed() const {
    const LocalDB* db = scene_ ? scene_->FindObjectOfType<LocalDB>(true) : nullptr;
    return db != nullptr && db->LastSaveFailed();
}

bool GameSession::ReachedEnd(std::string& endedBy) const {
    const engine::FrameTime& time = scene_->GetTime();
    if (options_.frames && time.frameCount >= *options_.frames) {
        endedBy = "frames";
        return true;
    }
    // Frame deltas are floats: a run of S seconds ends on the frame that reaches S, give or take
    // the rounding of the last delta.
    if (options_.seconds && time.time >= *options_.seconds - 1e-6) {
        endedBy = "seconds";
        return true;
    }
    return false;
}

Player* GameSession::FindPlayer() const {
    return scene_ ? scene_->FindObjectOfType<Player>(true) : nullptr;
}

RunReport GameSession::MakeReport() const {
    RunReport report;
    report.platform = engine::DevicePlatform::Name(engine::DevicePlatform::Current());
    report.seed = options_.seed;
    report.screenWidth = engine::Screen::Width();
    report.screenHeight = engine::Screen::Height();
    report.frames = scene_->GetTime().frameCount;
    report.gameSeconds = scene_->GetTime().time;
    if (Player* player = FindPlayer()) {
        report.hasPlayer = true;
        report.playerPosition = player->GetTransform().Position();
        report.playerHeadingDegrees = player->GetTransform().EulerAngles().y;
    }
    return report;
}

}  // namespace magicshop::app
