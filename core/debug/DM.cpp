/*
 * Builds debug menu rows at run time. Each registration overload wraps its typed action in a
 * common callback and hands it to AddRow, which checks a static gate, finds the menu and has it
 * clone the template for that kind of row. The row's instance id is the handle for later lookup
 * and removal; 0 means that no row was made. The gate and the menu reference are shared by all
 * instances: Awake opens the gate if the menu takes registrations, and OnDestroy closes it again.
 */
#include "core/debug/DM.h"

#include <memory>
#include <utility>

#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// Closed until a menu's Awake opens it, so a registration made earlier returns 0 and is not
// queued.
bool DM::availableDebugMenu = false;
engine::Ref<DM> DM::instance_;

// The names equal those of the template fields in Fields, so an error message points at the field
// concerned.
const char* DM::RowFormName(RowForm form) {
    switch (form) {
        case RowForm::Button:
            return "button";
        case RowForm::InputField:
            return "inputField";
        case RowForm::InputFieldVector:
            return "inputFieldVector";
        case RowForm::Toggle:
            return "toggle";
    }
    return "button";
}

// Searches the scene only when no menu is stored or the stored one is gone.
DM* DM::Instance() {
    if (DM* stored = instance_.Get()) return stored;
    return Init();
}

DM* DM::Init() {
    // The gate closes even if a menu is then found. A registration that led here has already
    // passed the gate and still gets its row; later ones return 0 until the gate is opened again.
    availableDebugMenu = false;
    engine::Scene* scene = engine::Scene::Active();
    DM* found = scene != nullptr ? scene->FindObjectOfType<DM>() : nullptr;
    if (found == nullptr) {
        engine::Log::Warning(DMNotFound);
        return nullptr;
    }
    instance_.Reset(found);
    return found;
}

int DM::RegisterDebugMenu(const std::string& label, std::function<void()> action,
                          const std::string& buttonLabel, engine::Color color) {
    // An empty std::function throws when called, so each wrapper tests its action first; a row
    // without an action then does nothing when pressed.
    return AddRow(RowForm::Button, label, buttonLabel, color, [action = std::move(action)](const DMItem&) {
        if (action) action();
    });
}

int DM::RegisterDebugMenu(const std::string& label, std::function<void(int)> action,
                          const std::string& buttonLabel, engine::Color color) {
    return AddRow(RowForm::InputField, label, buttonLabel, color,
                  [action = std::move(action)](const DMItem& row) {
                      // The field is read at the press, not at registration, so the action gets
                      // what the row holds at that moment.
                      if (action) action(row.ReadInt());
                  });
}

int DM::RegisterDebugMenu(const std::string& label, std::function<void(float)> action,
                          const std::string& buttonLabel, engine::Color color) {
    // Int, float and string rows share one template and differ only in how the wrapper reads the
    // field.
    return AddRow(RowForm::InputField, label, buttonLabel, color,
                  [action = std::move(action)](const DMItem& row) {
                      if (action) action(row.ReadFloat());
                  });
}

int DM::RegisterDebugMenu(const std::string& label, std::function<void(std::string)> action,
                          const std::string& buttonLabel, engine::Color color) {
    return AddRow(RowForm::InputField, label, buttonLabel, color,
                  [action = std::move(action)](const DMItem& row) {
                      if (action) action(row.ReadText());
                  });
}

int DM::RegisterDebugMenu(const std::string& label, std::function<void(bool)> action,
                          const std::string& buttonLabel, engine::Color color) {
    return AddRow(RowForm::Toggle, label, buttonLabel, color,
                  [action = std::move(action)](const DMItem& row) {
                      if (action) action(row.ReadBool());
                  });
}

int DM::RegisterDebugMenu(const std::string& label, std::function<void(engine::Vector3)> action,
                          const std::string& buttonLabel, engine::Color color) {
    return AddRow(RowForm::InputFieldVector, label, buttonLabel, color,
                  [action = std::move(action)](const DMItem& row) {
                      if (action) action(row.ReadVector());
                  });
}

int DM::AddRow(RowForm form, const std::string& label, const std::string& buttonLabel, engine::Color color,
               std::function<void(const DMItem&)> press) {
    // Tested before the lookup, so that a closed menu costs no scene search and logs no warning.
    if (!availableDebugMenu) return 0;
    DM* menu = Instance();
    if (menu == nullptr) return 0;
    return menu->CreateRow(form, label, buttonLabel, color, std::move(press));
}

const engine::Ref<engine::GameObject>& DM::TemplateOf(RowForm form) const {
    switch (form) {
        case RowForm::Button:
            return button;
        case RowForm::InputField:
            return inputField;
        case RowForm::InputFieldVector:
            return inputFieldVector;
        case RowForm::Toggle:
            return toggle;
    }
    return button;
}

int DM::CreateRow(RowForm form, const std::string& label, const std::string& buttonLabel, engine::Color color,
                  std::function<void(const DMItem&)> press) {
    engine::GameObject* rowTemplate = TemplateOf(form).Get();
    // Covers a template that was never assigned as well as one destroyed since.
    if (rowTemplate == nullptr) {
        engine::Log::Error(engine::FormatMessage(NoRowTemplate, {RowFormName(form), label}));
        return 0;
    }
    // The template as it is now; its own errors (a component type without a name) are logged there.
    std::shared_ptr<engine::ObjectTemplate> copied = engine::ObjectTemplate::FromPrototype(*rowTemplate);
    if (!copied) return 0;
    engine::GameObject* row = GetScene().Instantiate(*copied, content.Get());
    if (row == nullptr) return 0;
    DMItem* item = row->GetComponent<DMItem>();
    if (item == nullptr) {
        engine::Log::Error(engine::FormatMessage(RowTemplateWithoutItem, {RowFormName(form), label}));
        // The clone is already in the scene at this point; left there, it would be a row without
        // an id, which nobody could clear.
        GetScene().Destroy(row);
        return 0;
    }
    // Templates usually wait hidden in the menu; their rows are shown.
    row->SetActive(true);
    item->Setup(label, buttonLabel, color);
    item->BindButton(std::move(press));
    int id = row->InstanceId();
    // Held through a Ref, so a row destroyed elsewhere reads as null here instead of dangling.
    items_[id].Reset(item);
    return id;
}

// Works with the gate closed too. An id whose row is gone is dropped from the map and then
// reported like an unknown one.
DMItem* DM::GetDMItem(int id) {
    DM* menu = Instance();
    if (menu == nullptr) return nullptr;
    auto found = menu->items_.find(id);
    if (found != menu->items_.end()) {
        if (DMItem* item = found->second.Get()) return item;
        // Its row was destroyed by someone else.
        menu->items_.erase(found);
    }
    engine::Log::Info(engine::FormatMessage(ItemNotFound, {std::to_string(id)}));
    return nullptr;
}

void DM::Clear(int id) {
    if (!availableDebugMenu) return;
    // The lookup also logs an unknown or outdated id, so nothing more is reported here.
    DMItem* item = GetDMItem(id);
    if (item == nullptr) return;
    // Cannot be null here: the item was just found in this menu's map.
    DM* menu = Instance();
    menu->GetScene().Destroy(item->gameObject());
    menu->items_.erase(id);
}

void DM::ClearAll() {
    if (!availableDebugMenu) return;
    DM* menu = Instance();
    if (menu == nullptr) return;
    // Rows already destroyed are skipped. The map is emptied after the loop, because erasing
    // entries inside it would invalidate the iteration.
    for (auto& [id, item] : menu->items_)
        if (DMItem* row = item.Get()) menu->GetScene().Destroy(row->gameObject());
    menu->items_.clear();
}

// Sets the entry panel and all menu panels in one step; references that are empty or dead are
// skipped.
void DM::SetPanelsActive(bool enterPanel, bool menuPanels) {
    if (engine::GameObject* panel = enterMenu.Get()) panel->SetActive(enterPanel);
    for (const engine::Ref<engine::GameObject>& menuPanel : debugMenu)
        if (engine::GameObject* panel = menuPanel.Get()) panel->SetActive(menuPanels);
}

void DM::EnterMenuState() {
    SetPanelsActive(false, true);
}
void DM::ExitMenuState() {
    SetPanelsActive(true, false);
}
void DM::DeactivateMenu() {
    SetPanelsActive(false, false);
}

// These names are the keys of the saved data, so renaming one loses the stored reference. The row
// map and the static gate are not visited and therefore not saved.
void DM::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "button", button);
    engine::Visit(visitor, "inputField", inputField);
    engine::Visit(visitor, "inputFieldVector", inputFieldVector);
    engine::Visit(visitor, "toggle", toggle);
    engine::Visit(visitor, "content", content);
    engine::Visit(visitor, "debugMenu", debugMenu);
    engine::Visit(visitor, "enterMenu", enterMenu);
    engine::Visit(visitor, "enter", enter);
    engine::Visit(visitor, "exit", exit);
    engine::Visit(visitor, "dontDestroyOnLoadScene", dontDestroyOnLoadScene);
    engine::Visit(visitor, "registrationsOpen", registrationsOpen);
}

void DM::Awake() {
    if (dontDestroyOnLoadScene) GetGameObject().DontDestroyOnLoad();
    if (engine::Button* open = enter.Get()) open->OnClick.Subscribe(this, &DM::EnterMenuState);
    if (engine::Button* close = exit.Get()) close->OnClick.Subscribe(this, &DM::ExitMenuState);
    // Hides both groups whatever state they were saved in; the entry panel shows once
    // ExitMenuState runs.
    DeactivateMenu();
    if (registrationsOpen) {
        // Stored first: a later lookup finds this menu and leaves the gate as it is.
        instance_.Reset(this);
        availableDebugMenu = true;
    }
}

void DM::OnDestroy() {
    // Takes back the subscriptions made in Awake with the same object and method, since a button
    // that outlives the menu would otherwise call into a destroyed object.
    if (engine::Button* open = enter.Get()) open->OnClick.Unsubscribe(this, &DM::EnterMenuState);
    if (engine::Button* close = exit.Get()) close->OnClick.Unsubscribe(this, &DM::ExitMenuState);
    // The rows go with the menu; the next scene's menu opens the gate again if it takes rows.
    // (A menu being destroyed may already read as gone through its Ref.)
    DM* stored = instance_.Get();
    // Another live menu keeps its registration: if menu B stored itself in Awake before menu A is
    // destroyed, A finds B here and leaves B's gate open.
    if (stored == nullptr || stored == this) {
        instance_.Reset(nullptr);
        availableDebugMenu = false;
    }
}

}  // namespace magicshop
