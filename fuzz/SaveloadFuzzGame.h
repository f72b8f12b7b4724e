/*
 * Builds project data whose contents depend only on the given size, so equal sizes give equal
 * games. The four databases are allocated anew on each call, so changing one result leaves the
 * others alone.
 */
#pragma once
#include <memory>
#include <string>

#include "game/bootstrap/ProjectData.h"

namespace fuzz {

// A saved game with something in every member, for seeds and backups.
inline magicshop::ProjectData SampleGame(int size) {
    using magicshop::ResourceType;
    magicshop::ProjectData data;
    data.levelDb = std::make_shared<magicshop::LevelDB>();
    data.playerDb = std::make_shared<magicshop::PlayerDB>();
    data.tutorialDb = std::make_shared<magicshop::TutorialDB>();
    data.upgradeDb = std::make_shared<magicshop::UpgradeDB>();
    data.levelDb->currentIndex = size;
    data.levelDb->cashboxCoins = 3 * size;
    for (int i = 0; i < size; ++i) {
        // Every third value is 0: a size of 4 stores 0, 10, 20, 0 under keys 100 to 103.
        data.levelDb->buildingsDataDictionary.Add(100 + i, i % 3 == 0 ? 0 : 10 * i);
        data.levelDb->storageZonesData[100 + i].Add(ResourceType("Potion" + std::to_string(i % 4)), i);
        if (i % 2 == 0) data.levelDb->deliveryZonesData[100 + i].Add(ResourceType("Herb"), i + 1);
        data.upgradeDb->upgradeLvls.Add(i, i % 5);
    }
    data.playerDb->speed = 4.5f;
    data.playerDb->rotateSpeed = 540;
    data.playerDb->speedMultiplier = 1.2f;
    data.playerDb->capacity = 6 + size;
    data.playerDb->coins.SetValue(25 * size);
    // The resource name holds bytes outside ASCII, so text handling meets more than plain letters;
    // size 0 adds no entry.
    if (size > 0) data.playerDb->storedResourceAmounts.Add(ResourceType("Herb \xC3\xA9\xF0\x9F\x98\x80"), 2);
    data.tutorialDb->tutorialIndex = size % 7;
    return data;
}

}  // namespace fuzz
