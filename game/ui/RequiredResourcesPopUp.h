#pragma once
#include <memory>
#include <string_view>

#include "core/collections/ObservableDictionary.h"
#include "core/collections/SerializedDictionary.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/RequiredResourcePopUpTab.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// The request bubble above a customer: one line per wanted kind with "received/required", each
// hidden when its kind is complete, and the bubble itself hidden once no line is left. The
// customer hands it both counts at every visit (Init); the bubble only reads them.
class RequiredResourcesPopUp : public engine::Component {
public:
    using Counts = ObservableDictionary<ResourceType, int>;

    static constexpr std::string_view NoTabMessage =
        "RequiredResourcesPopUp {0}: no RequiredResourcePopUpTab shows {1}.";
    static constexpr std::string_view MissingCountsMessage =
        "RequiredResourcesPopUp {0}: Init needs both the required and the current counts.";

    RequiredResourcesPopUp() { RequestFrameCalls(0); }

    // Shows the bubble and the lines of every kind of `requiredResources`, and follows the
    // additions and changes of `currentResources` (the received counts). A pooled customer calls
    // it again at its next visit: the counts of the previous visit are no longer followed.
    void Init(std::shared_ptr<Counts> requiredResources, std::shared_ptr<Counts> currentResources);

    const SerializedDictionary<ResourceType, engine::Ref<RequiredResourcePopUpTab>>& CachedTabs() const {
        return cachedTabs;
    }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::GameObject> background;

protected:
    // Collects the lines below the bubble.
    void Awake() override;
    void OnDestroy() override;

private:
    // A received count changed: the kind's line, then the bubble.
    void UpdateResourceCount(ResourceType type);
    void ShowResourceCount(const ResourceType& type);
    // Hides the bubble when no line is shown any more.
    void CheckTabs();
    void Unsubscribe();

    std::shared_ptr<Counts> requiredResources;
    std::shared_ptr<Counts> currentResources;
    SerializedDictionary<ResourceType, engine::Ref<RequiredResourcePopUpTab>> cachedTabs;
};

}  // namespace magicshop
