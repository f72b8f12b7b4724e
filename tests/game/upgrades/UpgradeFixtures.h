#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/upgrades/IUpgradableCashbox.h"
#include "game/upgrades/IUpgradableFireplace.h"
#include "game/upgrades/IUpgradableNpcManager.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"

namespace upgrades_test {

// An upgrade that writes down every level applied to it, with the level saved for it in the
// registered UpgradeDB at that moment ("speed:2 saved 2").
class RecordingUpgrade : public magicshop::UpgradeData {
public:
    // The journal is kept by reference, so it must outlive the upgrade; sharing one between
    // upgrades shows the order in which they were applied.
    RecordingUpgrade(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}

    void Setup(int lvl) override {
        std::shared_ptr<magicshop::UpgradeDB> db;
        magicshop::MC::Instance()->GetSingleComponent(this, db, false);
        // Stays -1 when there is no registered record or no entry for this id, which keeps
        // "nothing saved" apart from a saved level 0.
        int saved = -1;
        if (db) db->upgradeLvls.TryGetValue(Id(), saved);
        journal_.push_back(name_ + ":" + std::to_string(lvl) + " saved " + std::to_string(saved));
    }
    int GetUpgradeCost(int targetLvl) override { return 10 * targetLvl; }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// The contracts the customer manager, the cashbox and the fireplaces fulfil for the upgrades:
// each registers itself under the upgrade's interface as the real component does.
class TestNpcManager final : public engine::Component, public magicshop::IUpgradableNpcManager {
public:
    TestNpcManager() { RequestFrameCalls(0); }
    void SetConfig(std::shared_ptr<magicshop::NpcManagerConfig> value) override {
        config = std::move(value);
        ++setConfigCalls;
    }
    std::shared_ptr<magicshop::NpcManagerConfig> config;
    int setConfigCalls = 0;

protected:
    // Registers under the interface, not the concrete class, because that is the type the upgrade
    // asks the registry for.
    void Awake() override {
        magicshop::MC::Instance()->Add<magicshop::IUpgradableNpcManager>(this, magicshop::SetMode::None);
    }
};

class TestCashbox final : public engine::Component, public magicshop::IUpgradableCashbox {
public:
    TestCashbox() { RequestFrameCalls(0); }
    void SetResourcesPrice(std::shared_ptr<magicshop::ResourcesPriceTable> table) override {
        resourcesPrice = std::move(table);
    }
    std::shared_ptr<magicshop::ResourcesPriceTable> resourcesPrice;

protected:
    void Awake() override {
        magicshop::MC::Instance()->Add<magicshop::IUpgradableCashbox>(this, magicshop::SetMode::None);
    }
};

// Registers when initialised (the station has been built), like a fireplace.
class TestFireplace final : public engine::Component, public magicshop::IUpgradableFireplace {
public:
    TestFireplace() { RequestFrameCalls(0); }
    // A fireplace is unknown to the registry until this is called. The kind is set first, so a
    // registered fireplace already has the kind that upgrades compare.
    void Init(magicshop::ResourceType kind) {
        type = std::move(kind);
        magicshop::MC::Instance()->Add<magicshop::IUpgradableFireplace>(this, magicshop::SetMode::None);
    }
    const magicshop::ResourceType& GeneratingType() const override { return type; }
    // Notes the pointer itself, null included, so tests can check both which record arrived and
    // that none did.
    bool TrySetLvl(const magicshop::FireplaceLvlData* lvlData) override {
        received.push_back(lvlData);
        return accepts;
    }

    magicshop::ResourceType type;
    bool accepts = true;
    std::vector<const magicshop::FireplaceLvlData*> received;
};

// A fresh registry holding an UpgradeDB and a PlayerDB, and an upgrade controller whose
// UpgradeDataUpdated announcements are recorded.
class UpgradeTest : public ::testing::Test {
protected:
    // The order matters: a registry left by an earlier test goes first, then the records are added
    // to the new one, and only then is the controller created, which registers itself. The data
    // members are already built when this body runs.
    UpgradeTest() {
        magicshop::MC::RemoveInstance();
        harness.GetScene().MakeActive();
        magicshop::MC::Instance()->Add<magicshop::UpgradeDB>(upgradeDB, magicshop::SetMode::Force);
        magicshop::MC::Instance()->Add<magicshop::PlayerDB>(playerDB, magicshop::SetMode::Force);
        controller = Create<magicshop::UpgradeController>("UpgradeController");
        controller->UpgradeDataUpdated.Subscribe(
            [this](magicshop::UpgradeData* upgrade) { announced.push_back(upgrade); });
    }
    // Runs before the data members are destroyed, so the registry is gone before the scene and the
    // components it refers to.
    ~UpgradeTest() override { magicshop::MC::RemoveInstance(); }

    // The scene owns the component, so the returned pointer is only valid as long as the object
    // lives in the harness's scene.
    template <typename T>
    T* Create(const std::string& name) {
        return harness.GetScene().CreateGameObject(name)->AddComponent<T>();
    }
    // Returns the same object with its own type, so a test can set it up further and compare its
    // address with the announced pointers.
    template <typename U>
    std::shared_ptr<U> AddToPool(std::shared_ptr<U> upgrade) {
        controller->upgrades.emplace_back(upgrade);
        return upgrade;
    }
    std::shared_ptr<RecordingUpgrade> AddRecording(const std::string& name) {
        return AddToPool(std::make_shared<RecordingUpgrade>(name, journal));
    }
    // Reads the fixture's own record and not the registry, and gives -1 when no level is saved, as
    // opposed to a saved 0.
    int SavedLvl(const magicshop::UpgradeData& upgrade) const {
        int lvl = -1;
        return upgradeDB->upgradeLvls.TryGetValue(upgrade.Id(), lvl) ? lvl : -1;
    }
    int LogCount(engine::LogLevel level, std::string_view text) {
        return harness.GetLog().Count(level, text);
    }

    engine::SceneHarness harness;
    // Shared with the registry, so both records can still be read after a test has called
    // MC::RemoveInstance().
    std::shared_ptr<magicshop::UpgradeDB> upgradeDB = std::make_shared<magicshop::UpgradeDB>();
    std::shared_ptr<magicshop::PlayerDB> playerDB = std::make_shared<magicshop::PlayerDB>();
    magicshop::UpgradeController* controller = nullptr;
    std::vector<std::string> journal;
    std::vector<magicshop::UpgradeData*> announced;
};

}  // namespace upgrades_test
