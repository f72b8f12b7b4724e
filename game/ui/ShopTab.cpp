/*
 * Makes the registered shop tabs act as a group with one selected. Tabs find each other through
 * the registry they join in Awake, so no tab holds a list of the others. A click goes through
 * OnClick, which applies the selection with SetActive and then raises the static event shared by
 * all tabs.
 */
#include "game/ui/ShopTab.h"

#include "core/registry/MC.h"

namespace magicshop {

engine::Event<> ShopTab::OnTabChanged;

void ShopTab::Awake() {
    layoutElement.Reset(GetGameObject().GetComponent<engine::LayoutElement>());
    MC::Instance()->Add<ShopTab>(this, SetMode::None);
}

void ShopTab::Start() {
    button.Reset(GetGameObject().GetComponent<engine::Button>());
    if (engine::Button* own = button.Get()) own->OnClick.Subscribe(this, &ShopTab::OnClick);
}

void ShopTab::OnDestroy() {
    if (engine::Button* own = button.Get()) own->OnClick.Unsubscribe(this, &ShopTab::OnClick);
}

void ShopTab::OnClick() {
    if (!isActive) {
        RegisteredList<ShopTab> tabs;
        MC::Instance()->GetComponents(this, tabs);
        // The list includes this tab as well, so its own activation has to follow the loop. That
        // order also keeps a page visible when two tabs list it.
        for (ShopTab* tab : tabs)
            if (tab != nullptr) tab->SetActive(false);
        SetActive(true);
    }
    OnTabChanged.Invoke();
}

void ShopTab::SetActive(bool active) {
    isActive = active;
    for (const engine::Ref<engine::GameObject>& page : tabContent)
        if (engine::GameObject* object = page.Get()) object->SetActive(active);
    // A flexible height of 1 claims spare space in the layout group; 0 claims none.
    if (engine::LayoutElement* layout = layoutElement.Get()) layout->SetFlexibleHeight(active ? 1.0f : 0.0f);
    if (engine::Image* background = backgroundContainer.Get())
        background->sprite = active ? activeBackground : disabledBackground;
}

void ShopTab::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "tabContent", tabContent);
    engine::Visit(visitor, "activeBackground", activeBackground);
    engine::Visit(visitor, "disabledBackground", disabledBackground);
    engine::Visit(visitor, "backgroundContainer", backgroundContainer);
}

}  // namespace magicshop
