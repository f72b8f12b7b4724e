/*
 * Routes received counts to the lines of a request bubble and hides the bubble when none is
 * active. Awake maps each kind to its line, and Init takes the two shared count dictionaries,
 * subscribes to the current one and fills the lines. From then on each added or changed kind
 * updates its line through that map, followed by a check of them all. Awake must have filled the
 * map before Init can find a line.
 */
#include "game/ui/RequiredResourcesPopUp.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void RequiredResourcesPopUp::Awake() {
    for (RequiredResourcePopUpTab* tab :
         GetGameObject().GetComponentsInChildren<RequiredResourcePopUpTab>(true)) {
        // A line bound to several kinds is stored under each of them. If two lines name the same
        // kind, the later one replaces the earlier.
        for (const ResourceType& type : tab->bindedResourceTypes)
            cachedTabs.Set(type, engine::Ref<RequiredResourcePopUpTab>(tab));
    }
}

void RequiredResourcesPopUp::Init(std::shared_ptr<Counts> required, std::shared_ptr<Counts> current) {
    // Runs before the new counts are stored, because it needs the old pointer to remove the
    // handlers. It also means that a call with a missing count leaves the bubble following
    // nothing.
    Unsubscribe();
    if (!required || !current) {
        engine::Log::Warning(engine::FormatMessage(MissingCountsMessage, {GetGameObject().Name()}));
        return;
    }
    if (engine::GameObject* bubble = background.Get()) bubble->SetActive(true);
    requiredResources = std::move(required);
    currentResources = std::move(current);
    // A line bound to several kinds adds up their counts: those of an earlier visit must not count.
    for (const auto& [type, tab] : cachedTabs)
        if (RequiredResourcePopUpTab* live = tab.Get()) live->ClearResourceCounts();
    currentResources->ItemAddedCallback.Subscribe(this, &RequiredResourcesPopUp::UpdateResourceCount);
    currentResources->ItemChangedCallback.Subscribe(this, &RequiredResourcesPopUp::UpdateResourceCount);

    std::vector<ResourceType> wanted;
    wanted.reserve(requiredResources->Count());
    for (const auto& [type, count] : *requiredResources) wanted.push_back(type);
    // The lines are checked once all of them are set: checking after each one would hide the
    // bubble when its first kind has no line, or is already complete, before later lines show.
    for (const ResourceType& type : wanted) ShowResourceCount(type);
    // If 3 of one kind and 1 of another are wanted, and 3 and 0 have arrived, the first line is
    // hidden, the second reads "0/1" and the bubble stays. When the last item arrives, the same
    // check hides the bubble.
    CheckTabs();
}

void RequiredResourcesPopUp::UpdateResourceCount(ResourceType type) {
    if (!requiredResources || !currentResources) return;
    ShowResourceCount(type);
    CheckTabs();
}

void RequiredResourcesPopUp::ShowResourceCount(const ResourceType& type) {
    int current = currentResources->Get(type);
    int required = requiredResources->Get(type);
    const engine::Ref<RequiredResourcePopUpTab>* tab = cachedTabs.Find(type);
    if (tab == nullptr) {
        // A kind without a line only logs a warning, so the remaining kinds are still shown.
        engine::Log::Warning(engine::FormatMessage(NoTabMessage, {GetGameObject().Name(), type.Value()}));
    } else if (RequiredResourcePopUpTab* live = tab->Get()) {
        live->SetResourceCount(type, current, required);
    }
}

void RequiredResourcesPopUp::CheckTabs() {
    for (const auto& [type, tab] : cachedTabs) {
        RequiredResourcePopUpTab* live = tab.Get();
        if (live != nullptr && live->IsActive()) return;
    }
    if (engine::GameObject* bubble = background.Get()) bubble->SetActive(false);
}

void RequiredResourcesPopUp::Unsubscribe() {
    if (currentResources) {
        currentResources->ItemAddedCallback.Unsubscribe(this, &RequiredResourcesPopUp::UpdateResourceCount);
        currentResources->ItemChangedCallback.Unsubscribe(this, &RequiredResourcesPopUp::UpdateResourceCount);
    }
    requiredResources.reset();
    currentResources.reset();
}

// The counts are shared and may outlive this component, so its handlers must not stay subscribed
// to them.
void RequiredResourcesPopUp::OnDestroy() {
    Unsubscribe();
}

void RequiredResourcesPopUp::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "background", background);
}

}  // namespace magicshop
