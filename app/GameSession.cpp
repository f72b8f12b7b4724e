#include "app/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/AppRegistration.h"
#include "app/DataDirectory.h"
#include "app/EmbeddedLevel.h"
#include "app/JoystickScript.h"
#include "app/RunObserver.h"
#include "autopilot/Autopilot.h"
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
//
// A recorded or replayed run locks the check to the frames of the recorded clock in a window
// too, and starts the local time at the recorded moment, so the replay meets both on the same frame.
engine::PlatformSdkConfig SdkSettings(bool headless, const std::string& recordedLocalTime) {
    engine::PlatformSdkConfig config;
    if (!recordedLocalTime.empty()) {
        config.readiness.timing = engine::PlatformReadinessCheck::Timing::FrameLocked;
        config.notifications.localStartTime = recordedLocalTime;
    } else if (headless) {
        config.readiness.timing = engine::PlatformReadinessCheck::Timing::FrameLocked;
        config.notifications.localStartTime = "2024-05-01 10:00:00";
    } else {
        config.readiness.timing = engine::PlatformReadinessCheck::Timing::FreeRunning;
        // A person at the screen closes full-screen ads with their close button.
        config.ads.viewerClosesFullscreen = true;
    }
    return config;
}

std::string LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

// The joystick of a recorded run: the sources in their order (first pressed wins, as the
// joystick itself decides), with the state the game read last kept for the frame's line.
class GameSession::StickTap final : public engine::JoystickSource {
public:
    engine::JoystickState Read(double time) override {
        last = {};
        for (const auto& source : sources) {
            engine::JoystickState state = source->Read(time);
            if (state.pressed) {
                last = state;
                break;
            }
        }
        return last;
    }
    std::vector<std::shared_ptr<engine::JoystickSource>> sources;
    engine::JoystickState last;
};

// The joystick of a replayed run: the recorded state of the current frame.
class GameSession::StickReplay final : public engine::JoystickSource {
public:
    engine::JoystickState Read(double) override { return state; }
    engine::JoystickState state;
};

GameSession::GameSession(AppOptions options, std::shared_ptr<engine::Clock> clock)
    : options_(std::move(options)), clock_(std::move(clock)) {
    // While recording or replaying the scene reads one time per frame, which the file keeps.
    if (!options_.record.empty() || !options_.replay.empty()) frameClock_ = std::make_shared<engine::VirtualClock>();
}

GameSession::~GameSession() {
    // Components may still call the registry or the log while the scene is torn down; the scene
    // goes first, while everything it may reach is still there.
    observer_.reset();
    autopilot_.reset();
    if (input_ != nullptr) input_->SetObserver(nullptr);
    scene_.reset();
}

bool GameSession::LoadReplay(std::string& error) {
    std::string text;
    if (!engine::Storage::ReadAllText(options_.replay, text)) {
        error = "cannot read the recording " + options_.replay;
        return false;
    }
    if (!Recording::Parse(text, options_.replay, replay_, error)) return false;
    if (replay_.version != ProgramVersion()) {
        error = "the recording " + options_.replay + " was made by magicshop " + replay_.version +
                "; this is magicshop " + ProgramVersion() + " and cannot replay it";
        return false;
    }
    // The recorded run's settings replace the command line's.
    options_.seed = replay_.seed;
    options_.mobile = replay_.mobile;
    options_.width = replay_.width;
    options_.height = replay_.height;
    return true;
}

bool GameSession::Start(std::string& error) {
    engine::Log::SetConsoleLevel(ConsoleLevel(options_.logLevel));
    if (!options_.replay.empty() && !LoadReplay(error)) return false;
    std::string recordedLocalTime;
    if (!options_.replay.empty()) {
        recordedLocalTime = replay_.localTime;
    } else if (!options_.record.empty()) {
        recordedLocalTime = options_.headless ? "2024-05-01 10:00:00" : LocalTimeNow();
    }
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

    scene_ = std::make_unique<engine::Scene>(frameClock_ ? std::shared_ptr<engine::Clock>(frameClock_) : clock_);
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
        *scene_, std::make_shared<engine::PlatformSdks>(options_.seed, SdkSettings(options_.headless, recordedLocalTime)));

    if (!LoadLevel(error)) return false;
    if (!options_.replay.empty() && replay_.levelHash != levelHash_) {
        error = "the recording " + options_.replay + " was made on another level than " +
                (options_.level.empty() ? std::string(EmbeddedLevelName()) : options_.level) + "; it cannot be replayed";
        return false;
    }
    if (options_.autopilot) autopilot_ = std::make_unique<autopilot::Autopilot>(*scene_, input_);
    ConnectJoystick();
    observer_ = std::make_unique<RunObserver>(*scene_);
    if (!options_.record.empty()) {
        recording_ = std::make_unique<Recording>();
        recording_->version = ProgramVersion();
        recording_->levelHash = levelHash_;
        recording_->seed = options_.seed;
        recording_->mobile = options_.mobile;
        recording_->width = options_.width;
        recording_->height = options_.height;
        recording_->localTime = recordedLocalTime;
        input_->SetObserver([this](const engine::InputEvent& event) {
            Recording::Entry entry;
            entry.input = event;
            Note(entry);
        });
    }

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
    std::string text;
    if (options_.level.empty()) {
        text = EmbeddedLevelText();
    } else if (!engine::Storage::ReadAllText(options_.level, text)) {
        error = "the level " + options_.level + " could not be loaded: the file cannot be read";
        return false;
    }
    levelHash_ = HashText(text);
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
    if (!options_.replay.empty()) {
        // Only the recording moves the stick; replayed presses still reach the buttons.
        stickReplay_ = std::make_shared<StickReplay>();
        joystick->AddSource(stickReplay_);
        return;
    }
    // The bot or a running script takes the stick; a person can still steer whenever neither is
    // pressing.
    std::vector<std::shared_ptr<engine::JoystickSource>> sources;
    if (autopilot_) sources.push_back(autopilot_->Stick());
    sources.push_back(script_);
    sources.push_back(pointer_);
    sources.push_back(keyboard_);
    if (!options_.record.empty()) {
        stickTap_ = std::make_shared<StickTap>();
        stickTap_->sources = sources;
        joystick->AddSource(stickTap_);
        return;
    }
    for (const auto& source : sources) joystick->AddSource(source);
}

void GameSession::Note(Recording::Entry entry) {
    if (recording_ && noting_) pending_.push_back(entry);
}

void GameSession::Step() {
    if (!options_.replay.empty()) {
        if (replayFrame_ >= replay_.frames.size()) return;
        const Recording::Frame& frame = replay_.frames[replayFrame_++];
        for (const Recording::Entry& entry : frame.before) {
            if (entry.kind == Recording::Entry::Kind::Input)
                input_->Apply(entry.input);
            else
                SetPaused(entry.kind == Recording::Entry::Kind::Pause);
        }
        frameClock_->Set(frame.time);
        if (stickReplay_) stickReplay_->state = frame.stick;
        scene_->Step();
        observer_->AfterFrame();
        return;
    }
    taps_.Update(scene_->GetTime().time, *input_);
    if (autopilot_) autopilot_->BeforeFrame();
    if (recording_) {
        frameClock_->Set(clock_->Now());
        if (stickTap_) stickTap_->last = {};
        scene_->Step();
        Recording::Frame frame;
        frame.time = frameClock_->Now();
        if (stickTap_) frame.stick = stickTap_->last;
        frame.before.swap(pending_);
        recording_->frames.push_back(std::move(frame));
    } else {
        scene_->Step();
    }
    observer_->AfterFrame();
}

void GameSession::WriteRecording() {
    if (!recording_) return;
    recording_->after.swap(pending_);
    if (!engine::Storage::AtomicWriteAllText(options_.record, recording_->ToText())) {
        std::fprintf(stderr, "magicshop: cannot write the recording %s\n", options_.record.c_str());
        recordingWritten_ = false;
    }
}

void GameSession::SetPaused(bool paused) {
    if (paused == paused_ || ended_) return;
    paused_ = paused;
    Recording::Entry entry;
    entry.kind = paused ? Recording::Entry::Kind::Pause : Recording::Entry::Kind::Resume;
    Note(entry);
    // What the pause itself does is replayed by replaying the pause.
    noting_ = false;
    if (paused) {
        // Fingers and keys held when the app went away are not reported as lifted later.
        input_->CancelPointers();
        keyboard_->ReleaseAll();
    }
    scene_->ApplicationPause(paused);
    noting_ = true;
}

void GameSession::End() {
    if (ended_) return;
    SetPaused(true);
    ended_ = true;
    scene_->ApplicationQuit();
    WriteRecording();
}

bool GameSession::LastSaveFailed() const {
    const LocalDB* db = scene_ ? scene_->FindObjectOfType<LocalDB>(true) : nullptr;
    return db != nullptr && db->LastSaveFailed();
}

bool GameSession::ReachedEnd(std::string& endedBy) const {
    if (!options_.replay.empty()) {
        if (replayFrame_ < replay_.frames.size()) return false;
        endedBy = "replay";
        return true;
    }
    const engine::FrameTime& time = scene_->GetTime();
    if (options_.untilBuilt && observer_ && time.frameCount % 30 == 0 && observer_->QueueComplete()) {
        endedBy = "built";
        return true;
    }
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
    report.version = ProgramVersion();
    report.autopilot = options_.autopilot;
    report.frames = scene_->GetTime().frameCount;
    report.gameSeconds = scene_->GetTime().time;
    if (Player* player = FindPlayer()) {
        report.hasPlayer = true;
        report.playerPosition = player->GetTransform().Position();
        report.playerHeadingDegrees = player->GetTransform().EulerAngles().y;
    }
    if (observer_) observer_->Fill(report);
    if (autopilot_) report.autopilotGoals = autopilot_->GoalsTaken();
    return report;
}

}  // namespace magicshop::app
