#pragma once
#include <string>

#include "core/debug/DebugLogFile.h"
#include "engine/scene/Component.h"

namespace magicshop {

// The on-device log as a scene component: copies every log message of the run into "Debugger.txt"
// in the app's persistent data directory (see DebugLogFile for the format and the locking).
// The log is one per process: the first component to be created sets it up, later ones (and
// the component's own start) find it set up. When the app is first paused, or quits, the log
// stops following, and nothing starts it again, so the file holds what was logged up to then.
class DebuggerComponent : public engine::Component {
public:
    DebuggerComponent() { RequestFrameCalls(0); }

    // The component in the active scene, or null.
    static DebuggerComponent* Instance();
    // The log file's full path, known once the component has been created.
    const std::string& Path() const { return path_; }
    // True once the component has started.
    bool State() const { return state_; }

    // The process's log.
    static DebugLogFile& RunLog();

    std::string fileName = "Debugger.txt";
    std::string space = " ";
    bool keepOldVersion = true;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Init();

    std::string path_;
    bool state_ = false;
};

}  // namespace magicshop
