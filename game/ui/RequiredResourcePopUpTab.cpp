/*
 * Keeps the latest count of each bound kind and shows their sum against the required total.
 * SetResourceCount does all the work: it stores, sums, then either hides the object or shows it
 * with fresh text.
 */
#include "game/ui/RequiredResourcePopUpTab.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

bool RequiredResourcePopUpTab::IsActive() const {
    return GetGameObject().ActiveSelf();
}

bool RequiredResourcePopUpTab::IsResourceTypeValidInWallet(const ResourceType& type) const {
    return std::find(bindedResourceTypes.begin(), bindedResourceTypes.end(), type) !=
           bindedResourceTypes.end();
}

void RequiredResourcePopUpTab::SetResourceCount(const ResourceType& type, int count, int totalRequiredCount) {
    if (!IsResourceTypeValidInWallet(type)) return;
    // Replaces the kind's earlier count, so callers pass totals and not increments. With two bound
    // kinds and 5 required, counts of 2 and 1 show "3/5"; raising the first to 4 makes 5 and hides
    // the line.
    resourcesCount.Set(type, count);
    int total = 0;
    for (const auto& [kind, stored] : resourcesCount) total += stored;
    if (total >= totalRequiredCount) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (engine::Text* text = requiredResourcesText.Get())
        text->SetText(
            engine::FormatMessage("{0}/{1}", {std::to_string(total), std::to_string(totalRequiredCount)}));
}

void RequiredResourcePopUpTab::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "requiredResourcesText", requiredResourcesText);
    engine::Visit(visitor, "bindedResourceTypes", bindedResourceTypes);
}

}  // namespace magicshop
