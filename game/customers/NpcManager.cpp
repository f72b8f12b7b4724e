/*
 * Runs the customer cycle between the portal, the shop and the object pool. SpawnRoutine checks
 * for room and plays the portal, whose delayed action calls SpawnNpc to fetch, place and start a
 * customer. That customer's completion event leads to DestroyNpc, which plays the portal again and
 * then returns the object to the pool. The npcs list ties both halves together, since its live
 * entries are what the limit is compared with. Setup must run first, because no spawn check passes
 * without the randomizer it creates.
 */
#include "game/customers/NpcManager.h"

#include <algorithm>
#include <string>

#include "core/debug/DM.h"
#include "core/pool/ObjectPooler.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/tweens/Tweens.h"
#include "game/customers/Npc.h"
#include "game/production/StorageBuildingLogic.h"
#include "game/upgrades/NpcCapacityUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void NpcManager::Awake() {
    // Registered under both types, so that code knowing only the upgrade interface can look the
    // manager up too.
    MC::Instance()->Add<NpcManager>(this, SetMode::None);
    MC::Instance()->Add<IUpgradableNpcManager>(this, SetMode::None);
}

void NpcManager::OnDestroy() {
    // Customers may outlive the manager and must not call back into it.
    for (const auto& npc : npcs)
        if (Npc* customer = npc.Get()) customer->CompleteActionCallback.Unsubscribe(this, &NpcManager::DestroyNpc);
}

void NpcManager::Setup() {
    if (DM::Instance() != nullptr) {
        // The menu entry holds a reference rather than this, so pressing it after the manager is
        // gone does nothing.
        engine::Ref<NpcManager> self(this);
        DM::RegisterDebugMenu(
            std::string(DebugSpawnLabel),
            [self] {
                if (NpcManager* manager = self.Get()) manager->SpawnNpc();
            },
            std::string(DebugSpawnButton));
    }
    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, levelDB);
    // The editor's record may be broken as well as an upgrade level's.
    SetConfig(config);
    if (npcTypes.empty()) engine::Log::Warning(NoCustomerKinds);
    // Created after SetConfig so that it starts with the corrected record. Without a LevelDB it
    // gets an empty list of kinds, and no spawn check passes.
    randomizerNpcResourceData = std::make_unique<RandomizerNpcResourceData>(
        levelDB ? levelDB->availableResourceTypes : std::make_shared<std::vector<ResourceType>>(), config);
    engine::Ref<NpcManager> self(this);
    // Evaluated anew at each check and draw, so a shelf built later counts without any
    // notification.
    randomizerNpcResourceData->SetKindFilter([self](const ResourceType& kind) {
        NpcManager* manager = self.Get();
        return manager != nullptr && manager->IsKindServed(kind);
    });
    StartWork();
    UpgradeController* upgrades = nullptr;
    if (mediator->GetSingleComponent(this, upgrades)) upgrades->SetLvlIfNotExist<NpcCapacityUpgrade>(0);
}

void NpcManager::StartWork() {
    // Without this a second call would leave two routines spawning side by side.
    if (spawnRoutine.IsRunning()) StopRoutine(spawnRoutine);
    spawnRoutine = StartRoutine(SpawnRoutine());
}

void NpcManager::SetConfig(std::shared_ptr<NpcManagerConfig> replacement) {
    // A null record is ignored and the current one stays in force.
    if (!replacement) return;
    NpcManagerConfig corrected = *replacement;
    std::vector<std::string> fields = corrected.Correct();
    if (!fields.empty()) {
        std::string names;
        for (const std::string& field : fields) names += (names.empty() ? "" : ", ") + field;
        engine::Log::Warning(std::string(CorrectedConfig) + names);
        // The level record stays as authored; the manager works on the corrected copy.
        replacement = std::make_shared<NpcManagerConfig>(corrected);
    }
    config = replacement;
    // Null during the call from Setup, where the constructor receives the config instead.
    if (randomizerNpcResourceData) randomizerNpcResourceData->ReplaceConfig(config);
}

bool NpcManager::IsKindServed(const ResourceType& kind) const {
    if (!levelDB) return false;
    const engine::Ref<StorageBuildingLogic>* shelf = levelDB->builtResourcesStorage.Find(kind);
    // An entry whose shelf object has been destroyed counts as not built.
    return shelf != nullptr && shelf->Get() != nullptr;
}

int NpcManager::CountLiveNpcs() const {
    return static_cast<int>(std::count_if(npcs.begin(), npcs.end(), [](const engine::Ref<Npc>& npc) {
        return npc.Get() != nullptr;
    }));
}

bool NpcManager::CheckCanSpawn() const {
    return canSpawn && config && randomizerNpcResourceData && randomizerNpcResourceData->HasDrawableKind() &&
           CountLiveNpcs() < config->maxNpcCount;
}

engine::Routine NpcManager::SpawnRoutine() {
    // This wait also lets Setup finish before the first check.
    co_await engine::WaitForSeconds(1.0);
    while (true) {
        // The check only decides whether to open the portal; SpawnNpc repeats it when the delayed
        // action runs.
        if (CheckCanSpawn()) PlayPortalEffect([this] { SpawnNpc(); });
        // The pause is drawn afresh each round from the current config, so a replaced record
        // applies from the next draw.
        float pause = config ? engine::Random::Shared().Range(config->minSpawnTime, config->maxSpawnTime) : 1.0f;
        co_await engine::WaitForSeconds(pause);
    }
}

void NpcManager::PlayPortalEffect(std::function<void()> action) {
    // Copied into the callbacks as a reference, since the effect may disappear during the wait.
    // With portalVisibleTime at 1 the action runs one second after the start, and the stop follows
    // it.
    engine::Ref<engine::ParticleEffect> portal = portalVfx;
    engine::Tweens::Sequence()
        ->AppendCallback([portal] {
            if (engine::ParticleEffect* effect = portal.Get()) effect->Play(true);
        })
        ->AppendInterval(portalVisibleTime)
        ->AppendCallback(std::move(action))
        ->AppendCallback([portal] {
            if (engine::ParticleEffect* effect = portal.Get()) effect->Stop(true);
        })
        ->SetLink(&GetGameObject());
}

void NpcManager::SpawnNpc() {
    // Pauses shorter than the portal time let several spawns overlap. With a limit of 3, two
    // customers inside and two spawns pending, the first makes it 3 and the second ends here.
    if (!CheckCanSpawn() || npcTypes.empty()) return;
    PooledObjectType kind = npcTypes[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(npcTypes.size())))];
    ObjectPooler* pooler = ObjectPooler::Instance();
    engine::GameObject* object = pooler ? pooler->GetObject(kind) : nullptr;
    if (object == nullptr) return;  // logged by the pool
    Npc* npc = object->GetComponent<Npc>();
    if (npc == nullptr) {
        engine::Log::Error(std::string(NoNpcComponent) + PooledObjectTypeName(kind));
        // Handed back so that the unusable object isn't left outside the pool.
        pooler->TrySendToPool(engine::Ref<engine::GameObject>(object));
        return;
    }
    if (engine::Transform* spawn = spawnPoint.Get()) {
        object->GetTransform().SetPosition(spawn->Position());
        object->GetTransform().SetRotation(spawn->Rotation());
        // The agent is moved along with the transform so that both start from the same place.
        if (engine::NavMeshAgent* walker = npc->agent.Get()) walker->Warp(spawn->Position());
    }
    npc->Setup();
    npc->Init(randomizerNpcResourceData->GetRandomResourceData(npc->CarryCapacity()));
    npc->CompleteActionCallback.Subscribe(this, &NpcManager::DestroyNpc);
    npcs.emplace_back(npc);
    // Raised last, so listeners already find the new customer in Npcs().
    SpawnNpcCallback.Invoke();
}

void NpcManager::DestroyNpc(Npc* npc) {
    if (npc == nullptr) return;
    // Removed at once so that a repeated completion can't start a second return, and so that reuse
    // from the pool doesn't add a second subscription.
    npc->CompleteActionCallback.Unsubscribe(this, &NpcManager::DestroyNpc);
    engine::Ref<Npc> leaving(npc);
    engine::Ref<NpcManager> self(this);
    PlayPortalEffect([self, leaving] {
        NpcManager* manager = self.Get();
        if (manager == nullptr) return;
        auto& list = manager->npcs;
        // Also drops entries whose customer was destroyed by other means.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&leaving](const engine::Ref<Npc>& n) { return n.Get() == leaving.Get() || n.Get() == nullptr; }),
                   list.end());
        if (Npc* customer = leaving.Get()) {
            if (ObjectPooler* pooler = ObjectPooler::Instance())
                pooler->TrySendToPool(engine::Ref<engine::GameObject>(&customer->GetGameObject()));
        }
    });
}

void NpcManager::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "npcTypes", npcTypes);
    engine::Visit(visitor, "config", config);
    engine::Visit(visitor, "spawnPoint", spawnPoint);
    engine::Visit(visitor, "portalVfx", portalVfx);
    engine::Visit(visitor, "portalVisibleTime", portalVisibleTime);
}

}  // namespace magicshop
