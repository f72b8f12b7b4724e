#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Recording.h"
#include "app/Report.h"
#include "app/ScriptedTaps.h"
#include "engine/base/Clock.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/KeyboardSource.h"
#include "engine/input/PointerDragSource.h"
#include "engine/input/ScriptSource.h"
#include "engine/scene/Scene.h"

namespace magicshop {
class Player;
namespace autopilot {
class Autopilot;
}
}  // namespace magicshop

namespace magicshop::app {

class RunObserver;

// One run of the game, the same in a window and headless: the scene with the engine's systems,
// the level, and the joystick's sources. The runner drives it frame by frame and ends it.
class GameSession {
public:
    GameSession(AppOptions options, std::shared_ptr<engine::Clock> clock);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Applies the options (console log level, platform, data directory, seed), adds the
    // systems, loads the level and plugs the sources into its joystick. False with a one-line
    // reason when the run cannot start.
    bool Start(std::string& error);

    // One frame of the scene: with --autopilot the bot looks and steers first; with --record the
    // frame's time, stick and earlier inputs are kept; with --replay they come from the recording.
    void Step();

    // Raises app pause or resume, once per change (focus lost twice pauses once).
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    // Ends the run as a phone ends an app: pause (the game is saved), then quit. Once only.
    void End();

    // The game's last save (the pause of End, say) could not be written.
    bool LastSaveFailed() const;
    // Where the game is saved; set by Start.
    const std::string& DataDirectory() const { return dataDirectory_; }

    // Whether the run has done what --frames or --seconds asked, or played its whole recording;
    // `endedBy` names which.
    bool ReachedEnd(std::string& endedBy) const;
    // False when --record was asked and the recording could not be written (End says why).
    bool RecordingWritten() const { return recordingWritten_; }
    autopilot::Autopilot* Bot() const { return autopilot_.get(); }

    engine::Scene& GetScene() { return *scene_; }
    engine::InputSystem& Input() { return *input_; }
    engine::PointerDragSource& Pointer() { return *pointer_; }
    engine::KeyboardSource& Keyboard() { return *keyboard_; }
    const AppOptions& Options() const { return options_; }
    Player* FindPlayer() const;

    // The report's figures that come from the game (frames, game time, the player).
    RunReport MakeReport() const;

private:
    bool LoadLevel(std::string& error);
    bool LoadReplay(std::string& error);
    void ConnectJoystick();
    void Note(Recording::Entry entry);
    void WriteRecording();
    class StickTap;
    class StickReplay;

    AppOptions options_;
    std::string dataDirectory_;
    std::shared_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::Scene> scene_;
    engine::InputSystem* input_ = nullptr;
    std::shared_ptr<engine::ScriptSource> script_;
    std::shared_ptr<engine::PointerDragSource> pointer_;
    std::shared_ptr<engine::KeyboardSource> keyboard_;
    ScriptedTaps taps_;
    bool paused_ = false;
    bool ended_ = false;

    std::unique_ptr<autopilot::Autopilot> autopilot_;
    std::unique_ptr<RunObserver> observer_;
    // Recording and replaying: the scene runs on a clock set once per frame.
    std::shared_ptr<engine::VirtualClock> frameClock_;
    std::uint64_t levelHash_ = 0;
    std::unique_ptr<Recording> recording_;
    std::vector<Recording::Entry> pending_;
    std::shared_ptr<StickTap> stickTap_;
    bool noting_ = true;
    bool recordingWritten_ = true;
    Recording replay_;
    size_t replayFrame_ = 0;
    std::shared_ptr<StickReplay> stickReplay_;
};

}  // namespace magicshop::app
