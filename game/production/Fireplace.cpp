/*
 * Ties a generator to a storage through their events. A generated item is put into the storage,
 * whose received and sent events save the contents and run CheckGeneration, which stops or starts
 * the generator to suit the room left. Init must succeed before StartGenerate, StopGenerate or
 * TrySetLvl will act; it makes the subscriptions that OnDestroy removes.
 */
#include "game/production/Fireplace.h"

#include <vector>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "game/player/StorageZoneExtensions.h"
#include "game/production/ResourcesCreatorLoader.h"

namespace magicshop {

namespace {
// Gives GeneratingType something to return by reference when there is no generator; being static,
// it outlives the call.
const ResourceType& NoKind() {
    static const ResourceType none;
    return none;
}
}  // namespace

Fireplace::Fireplace() : resources(std::make_shared<ResourceList>()) {
    RequestFrameCalls(0);
}

bool Fireplace::Init(int id) {
    instanceId = id;
    CommonResourceGenerator* gen = generator.Get();
    BaseStorageZone* storage = storageZone.Get();
    if (gen == nullptr) {
        engine::Log::Error(NoGenerator);
        return false;
    }
    // Both references are checked before anything is subscribed or registered, so a failed Init
    // leaves nothing to undo.
    if (storage == nullptr) {
        engine::Log::Error(NoStorageZone);
        return false;
    }

    storage->Init(resources, baseCapacity);
    storage->SetAcceptedResourceTypes(
        std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{gen->generatingType}));
    storage->ReceivedCallback().Subscribe(this, &Fireplace::CheckGeneration);
    storage->SentCallback().Subscribe(this, &Fireplace::CheckGeneration);
    storage->ReceivedCallback().Subscribe(this, &Fireplace::SaveStorageData);
    storage->SentCallback().Subscribe(this, &Fireplace::SaveStorageData);
    subscribedStorage_.Reset(storage);

    ResourcesCreatorLoader::TryLoadResourceCreator(resourcesCreator);
    gen->Init(resourcesCreator);
    // A starting value only; TrySetLvl replaces it, along with the base capacity, when a level is
    // applied.
    gen->generationDuration = baseGenerationTime;
    // The check first: an item that fills the storage stops the generator before it lands.
    gen->GeneratedCallback.Subscribe(this, &Fireplace::CheckGenerationOnGenerated);
    gen->GeneratedCallback.Subscribe(this, &Fireplace::PutIntoStorage);
    subscribedGenerator_.Reset(gen);

    MC::Instance()->Add<Fireplace>(this, SetMode::None);
    MC::Instance()->Add<IUpgradableFireplace>(this, SetMode::None);
    MC::Instance()->GetSingleComponent<LevelDB>(this, levelDB);
    // Until this is set, StartGenerate and StopGenerate only log an error, so a CheckGeneration
    // raised during setup could not start the generator.
    isIntialized = true;
    return true;
}

bool Fireplace::TrySetLvl(const FireplaceLvlData* lvlData) {
    if (!isIntialized) {
        engine::Log::Error(SetLvlNotInitialized);
        return false;
    }
    if (lvlData == nullptr) {
        engine::Log::Error(NullConfig);
        return false;
    }
    if (CommonResourceGenerator* gen = generator.Get()) gen->generationDuration = lvlData->generatingDuration;
    if (BaseStorageZone* storage = storageZone.Get()) storage->SetCapacity(lvlData->capacity);
    // Runs after the new capacity is in place: a storage full at 10 that grows to 15 has room
    // again, so the idle generator restarts here rather than waiting for an item to be taken.
    CheckGeneration();
    return true;
}

void Fireplace::StartGenerate() {
    if (!isIntialized) {
        engine::Log::Error(StartNotInitialized);
        return;
    }
    // Records what the station last asked for; CheckGeneration goes by the generator's own state
    // instead.
    isGenerating = true;
    if (CommonResourceGenerator* gen = generator.Get()) gen->StartGenerating();
}

void Fireplace::StopGenerate() {
    if (!isIntialized) {
        engine::Log::Error(StopNotInitialized);
        return;
    }
    isGenerating = false;
    if (CommonResourceGenerator* gen = generator.Get()) gen->StopGenerating();
}

void Fireplace::Generate() {
    if (CommonResourceGenerator* gen = generator.Get()) gen->Generate();
}

const ResourceType& Fireplace::GeneratingType() const {
    CommonResourceGenerator* gen = generator.Get();
    return gen != nullptr ? gen->generatingType : NoKind();
}

void Fireplace::CheckGeneration() {
    BaseStorageZone* storage = storageZone.Get();
    CommonResourceGenerator* gen = generator.Get();
    if (storage == nullptr || gen == nullptr) return;
    if (!storage->CanReceive()) {
        StopGenerate();
    } else if (!gen->IsGenerating()) {
        // Reached only when the generator is idle, because starting a running one would begin a
        // fresh cycle and lose the progress made.
        StartGenerate();
    }
}

void Fireplace::CheckGenerationOnGenerated(IBaseResource*) {
    CheckGeneration();
}

void Fireplace::PutIntoStorage(IBaseResource* resource) {
    if (BaseStorageZone* storage = storageZone.Get())
        storage->TryReceive(engine::Ref<IBaseResource>(resource));
}

void Fireplace::SaveStorageData() {
    BaseStorageZone* storage = storageZone.Get();
    if (storage == nullptr || levelDB == nullptr) return;
    // The record is rebuilt from the storage's current contents each time, so no running tally of
    // changes has to be kept.
    levelDB->deliveryZonesData.Set(instanceId, StorageZoneExtensions::GetSerializableStorageData(*storage));
}

void Fireplace::OnDestroy() {
    // Both references stay empty if Init never succeeded, and each is tested separately since
    // either object may be gone first.
    if (CommonResourceGenerator* gen = subscribedGenerator_.Get()) {
        gen->GeneratedCallback.Unsubscribe(this, &Fireplace::CheckGenerationOnGenerated);
        gen->GeneratedCallback.Unsubscribe(this, &Fireplace::PutIntoStorage);
    }
    if (BaseStorageZone* storage = subscribedStorage_.Get()) {
        storage->ReceivedCallback().Unsubscribe(this, &Fireplace::CheckGeneration);
        storage->SentCallback().Unsubscribe(this, &Fireplace::CheckGeneration);
        storage->ReceivedCallback().Unsubscribe(this, &Fireplace::SaveStorageData);
        storage->SentCallback().Unsubscribe(this, &Fireplace::SaveStorageData);
    }
}

void Fireplace::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "generator", generator);
    engine::Visit(visitor, "storageZone", storageZone);
}

}  // namespace magicshop
