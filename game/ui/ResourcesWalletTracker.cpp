/*
 * Routes the player record's resource counts to the wallets bound to them. Awake builds the map
 * from kind to wallet, and Init needs that map, because ShowCount finds its target there. After
 * Init the record's three callbacks drive the updates, and each path ends in ShowCount. The shared
 * playerDB pointer doubles as the mark that subscriptions exist.
 */
#include "game/ui/ResourcesWalletTracker.h"

#include <vector>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace magicshop {

void ResourcesWalletTracker::Awake() {
    MC::Instance()->Add<ResourcesWalletTracker>(this, SetMode::Force);
    for (ResourceWallet* wallet : GetGameObject().GetComponentsInChildren<ResourceWallet>(true)) {
        // A wallet bound to several kinds gets one entry per kind, all pointing at the same
        // wallet, which does the adding up.
        for (const ResourceType& type : wallet->BindedResourceTypes())
            resourceWallets.Set(type, engine::Ref<ResourceWallet>(wallet));
    }
}

void ResourcesWalletTracker::Init() {
    Unsubscribe();
    // A lookup that succeeds but yields an empty pointer counts as failure too; playerDB then
    // stays null, which Unsubscribe and UpdateResourceWallet test for.
    if (!MC::Instance()->GetSingleComponent<PlayerDB>(this, playerDB) || !playerDB) {
        playerDB.reset();
        return;
    }
    ObservableDictionary<ResourceType, int>& amounts = playerDB->storedResourceAmounts;
    amounts.ItemChangedCallback.Subscribe(this, &ResourcesWalletTracker::UpdateResourceWallet);
    amounts.ItemAddedCallback.Subscribe(this, &ResourcesWalletTracker::UpdateResourceWallet);
    amounts.ItemDeletedCallback.Subscribe(this, &ResourcesWalletTracker::RemoveResourceWallet);

    // The kinds are copied first, so the wallets are updated without iterating the live
    // dictionary.
    std::vector<ResourceType> present;
    present.reserve(amounts.Count());
    for (const auto& [type, count] : amounts) present.push_back(type);
    for (const ResourceType& type : present) UpdateResourceWallet(type);
    // The record is emptied after every load: without this, a wallet would keep whatever its
    // editor content showed until its kind is first picked up.
    for (const auto& [type, wallet] : resourceWallets)
        if (!amounts.ContainsKey(type)) ShowCount(type, 0);
}

void ResourcesWalletTracker::UpdateResourceWallet(ResourceType type) {
    if (!playerDB) return;
    const int* count = playerDB->storedResourceAmounts.Find(type);
    ShowCount(type, count ? *count : 0);
}

void ResourcesWalletTracker::RemoveResourceWallet(ResourceType type) {
    ShowCount(type, 0);
}

void ResourcesWalletTracker::ShowCount(const ResourceType& type, int count) {
    const engine::Ref<ResourceWallet>* wallet = resourceWallets.Find(type);
    if (wallet == nullptr) {
        // The kind is remembered on its first miss, so frequent count changes don't repeat the
        // warning.
        if (reportedTypes_.Add(type, true))
            engine::Log::Warning(engine::FormatMessage(NoWalletMessage, {type.Value()}));
        return;
    }
    if (ResourceWallet* live = wallet->Get()) live->SetResourceCount(type, count);
}

void ResourcesWalletTracker::Unsubscribe() {
    if (!playerDB) return;
    ObservableDictionary<ResourceType, int>& amounts = playerDB->storedResourceAmounts;
    amounts.ItemChangedCallback.Unsubscribe(this, &ResourcesWalletTracker::UpdateResourceWallet);
    amounts.ItemAddedCallback.Unsubscribe(this, &ResourcesWalletTracker::UpdateResourceWallet);
    amounts.ItemDeletedCallback.Unsubscribe(this, &ResourcesWalletTracker::RemoveResourceWallet);
    // Must come last: amounts refers into the record, and this gives up the tracker's share in it.
    playerDB.reset();
}

void ResourcesWalletTracker::OnDestroy() {
    Unsubscribe();
}

}  // namespace magicshop
