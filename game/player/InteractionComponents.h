#pragma once

namespace magicshop {

// Registers the backpacks, interacters and interaction zones for scene files and templates:
// "BackpackStorageZone", "PlayerBackpack", "BackpackHandsEffect", "Interacter",
// "StorageZoneInteracter", "PlayerStorageInteracter", "InteractZone",
// "StorageReceiverInteractZone" and "StorageSenderInteractZone". Safe to call more than once.
void RegisterInteractionComponents();

}  // namespace magicshop
