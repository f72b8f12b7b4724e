#pragma once
#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "game/bootstrap/ProjectData.h"

namespace magicshop {

// Owns the saved game for the whole scene. The start sequence calls InitData once: it loads the
// saved game (or makes defaults) and registers the four records, which every other part then
// finds in the registry and changes in place. The whole game is saved whenever the app is paused,
// and at no other time.
//
// A pause before InitData saves nothing: the records are still empty defaults, and writing them
// would replace the player's game (and, at the next save, its backup). A saved file that cannot
// be loaded is set aside by the load before the defaults are ever saved.
class LocalDB : public engine::Component, public ISingleComponent {
public:
    LocalDB() { RequestFrameCalls(0); }

    void InitData();
    ProjectData& GetProjectData() { return projectData_; }

    // The last save of a pause could not be written. False before any save and after every good
    // one.
    bool LastSaveFailed() const { return lastSaveFailed_; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void InitDefaultData();

    ProjectData projectData_;
    bool loaded_ = false;
    bool lastSaveFailed_ = false;
};

}  // namespace magicshop
