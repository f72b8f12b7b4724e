#include "game/bootstrap/LocalDB.h"

#include "core/registry/MC.h"
#include "core/saveload/SLComponent.h"
#include "engine/base/Log.h"
#include "game/bootstrap/SavedCounts.h"

namespace magicshop {
namespace {

constexpr const char* kNotLoadedYet = "The saved game is not loaded yet: this pause saves nothing";

}  // namespace

void LocalDB::Awake() {
    MC::Instance()->Add<LocalDB>(this, SetMode::None);
}

void LocalDB::InitData() {
    if (SLComponent::Instance()->TryLoad(projectData_)) {
        engine::Log::Info("loaded data");
        for (const std::string& change : ClampNegativeCounts(projectData_)) engine::Log::Warning(change);
    } else {
        InitDefaultData();
    }
    // The backpack always starts empty.
    projectData_.playerDb->storedResourceAmounts.Clear();
    loaded_ = true;

    const auto& mediator = MC::Instance();
    mediator->Add<LocalDB>(this, SetMode::Force);
    mediator->Add<LevelDB>(projectData_.levelDb, SetMode::Force);
    mediator->Add<PlayerDB>(projectData_.playerDb, SetMode::Force);
    mediator->Add<TutorialDB>(projectData_.tutorialDb, SetMode::Force);
    mediator->Add<UpgradeDB>(projectData_.upgradeDb, SetMode::Force);
}

void LocalDB::InitDefaultData() {
    projectData_.levelDb = std::make_shared<LevelDB>();
    projectData_.playerDb = std::make_shared<PlayerDB>();
    projectData_.tutorialDb = std::make_shared<TutorialDB>();
    projectData_.upgradeDb = std::make_shared<UpgradeDB>();
}

void LocalDB::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (!loaded_) {
        engine::Log::Info(kNotLoadedYet);
        return;
    }
    // A failed save is logged by the save system; the next pause tries again, and the app ends
    // a run whose last save failed with a failure status.
    lastSaveFailed_ = !SLComponent::Instance()->TrySave(projectData_);
}

}  // namespace magicshop
