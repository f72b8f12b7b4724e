#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/pool/PooledObjectType.h"
#include "engine/base/Event.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/bootstrap/LevelDB.h"
#include "game/customers/NpcManagerConfig.h"
#include "game/customers/RandomizerNpcResourceData.h"
#include "game/upgrades/IUpgradableNpcManager.h"

namespace magicshop {

class Npc;

// Brings customers through the portal. A spawn routine tries at random intervals: while fewer
// customers than the config allows are in the shop and some kind can be asked for, the portal
// plays and, a moment later, a customer of a random wizard kind comes out of the object pool at
// the spawn point with a freshly drawn shopping list. A customer that has paid and reached its
// leave point goes back through the portal into the pool; it counts against the limit until the
// portal has taken it.
//
// Customers only ask for kinds that a built fireplace produces and whose shelf is built, and
// never for more items than they can carry.
class NpcManager : public engine::Component, public IUpgradableNpcManager {
public:
    static constexpr std::string_view DebugSpawnLabel = "Spawn npc";
    static constexpr std::string_view DebugSpawnButton = "Spawn";
    static constexpr std::string_view NoCustomerKinds = "NpcManager has no npcTypes; no customer can come.";
    // Followed by the pooled kind's name.
    static constexpr std::string_view NoNpcComponent = "The pooled customer carries no Npc: ";
    // Followed by the corrected fields' names.
    static constexpr std::string_view CorrectedConfig =
        "The customer configuration was corrected to valid values in: ";

    NpcManager() { RequestFrameCalls(0); }

    // Raised after every spawned customer.
    engine::Event<> SpawnNpcCallback;

    // Called once by the level after the buildings are set up: takes LevelDB, starts spawning and
    // has the customer capacity upgrade's level applied (level 0 when none is saved).
    void Setup();
    // (Re)starts the spawn routine, with its first wait.
    void StartWork();
    void SwitchSpawnActivity(bool isActive) { canSpawn = isActive; }
    // Takes effect at the next spawn check, wait or draw; customers in the shop keep their lists.
    // An invalid record is used corrected (one warning naming the fields), the record itself is
    // left alone.
    void SetConfig(std::shared_ptr<NpcManagerConfig> config) override;

    // The check of every spawn attempt.
    bool CheckCanSpawn() const;
    // Takes a customer from the pool (when the check still holds) and sends it shopping.
    void SpawnNpc();

    const std::vector<engine::Ref<Npc>>& Npcs() const { return npcs; }
    const std::shared_ptr<NpcManagerConfig>& Config() const { return config; }
    RandomizerNpcResourceData* Randomizer() const { return randomizerNpcResourceData.get(); }
    bool IsSpawning() const { return spawnRoutine.IsRunning(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    std::vector<PooledObjectType> npcTypes;
    std::shared_ptr<NpcManagerConfig> config = std::make_shared<NpcManagerConfig>();
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::ParticleEffect> portalVfx;
    float portalVisibleTime = 1.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnRoutine();
    // Starts the portal, runs `action` portalVisibleTime later, then stops the portal.
    void PlayPortalEffect(std::function<void()> action);
    void DestroyNpc(Npc* npc);
    // Whether customers can be served `kind` now: its shelf is built.
    bool IsKindServed(const ResourceType& kind) const;
    int CountLiveNpcs() const;

    std::vector<engine::Ref<Npc>> npcs;
    engine::RoutineHandle spawnRoutine;
    bool canSpawn = true;
    std::shared_ptr<LevelDB> levelDB;
    std::unique_ptr<RandomizerNpcResourceData> randomizerNpcResourceData;
};

}  // namespace magicshop
