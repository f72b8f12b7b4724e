#pragma once
#include <string>
#include <vector>

#include "core/registry/IComponents.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RefFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"

namespace magicshop {

// A tab of the upgrade shop, on the tab's button. Clicking a tab that is not selected deselects
// every tab and selects it; every click, also on the selected tab, raises OnTabChanged. A
// selected tab shows its page, takes the free height of its layout group and shows the active
// background.
class ShopTab : public engine::Component, public IComponents {
public:
    ShopTab() { RequestFrameCalls(0); }

    // Raised on every tab click, by any tab.
    static engine::Event<> OnTabChanged;

    void SetActive(bool isActive);
    bool IsActive() const { return isActive; }

    // Editor settings.
    std::vector<engine::Ref<engine::GameObject>> tabContent;
    std::string activeBackground;
    std::string disabledBackground;
    engine::Ref<engine::Image> backgroundContainer;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::Button> button;
    bool isActive = false;
};

}  // namespace magicshop
