/*
 * Shared helpers of the upgrades: raising the level event and wording the error for a missing
 * record.
 */
#include "game/upgrades/UpgradeData.h"

#include "engine/base/Log.h"

namespace magicshop {

void UpgradeData::InvokeLvlDataUpdatedEvent() {
    if (LvlDataUpdated.HasSubscribers()) LvlDataUpdated.Invoke();
}

std::string UpgradeData::Describe() const {
    std::string id = "id " + std::to_string(Id());
    // Without a resource path the text is just the id, such as "id 700001".
    return ResourcePath().empty() ? id : ResourcePath() + " (" + id + ")";
}

void UpgradeData::ReportMissingLvl(int lvl) const {
    engine::Log::Error(engine::FormatMessage(kMissingLvlRecord, {Describe(), std::to_string(lvl)}));
}

}  // namespace magicshop
