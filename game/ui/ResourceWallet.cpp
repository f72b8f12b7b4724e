/*
 * Keeps one stored count per bound kind and turns their sum into the object's visibility and text.
 * SetResourceCount drives it, recomputing the sum through TotalCount on each accepted call.
 */
#include "game/ui/ResourceWallet.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

bool ResourceWallet::IsResourceTypeValidInWallet(const ResourceType& type) const {
    return std::find(bindedResourceTypes.begin(), bindedResourceTypes.end(), type) !=
           bindedResourceTypes.end();
}

void ResourceWallet::SetResourceCount(const ResourceType& type, int count) {
    if (!IsResourceTypeValidInWallet(type)) return;
    resourcesCount.Set(type, count);
    int total = TotalCount();
    // With two bound kinds at 3 and 4 the text reads 7; setting the first to 0 leaves 4 and the
    // object stays shown. Hiding leaves the old text in place.
    if (total <= 0) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (engine::Text* text = walletCount.Get()) text->SetText(std::to_string(total));
}

int ResourceWallet::TotalCount() const {
    int total = 0;
    for (const auto& [type, count] : resourcesCount) total += count;
    return total;
}

void ResourceWallet::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "walletCount", walletCount);
    engine::Visit(visitor, "bindedResourceTypes", bindedResourceTypes);
}

}  // namespace magicshop
