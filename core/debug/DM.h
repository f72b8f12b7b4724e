#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/debug/DMItem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace magicshop {

namespace dm_detail {
// The single argument type of an action (void for none), from its call operator.
template <typename F>
struct ActionArgument : ActionArgument<decltype(&std::remove_cvref_t<F>::operator())> {};
template <typename C, typename R>
struct ActionArgument<R (C::*)() const> {
    using type = void;
};
template <typename C, typename R>
struct ActionArgument<R (C::*)()> {
    using type = void;
};
template <typename C, typename R, typename A>
struct ActionArgument<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
template <typename C, typename R, typename A>
struct ActionArgument<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <typename R>
struct ActionArgument<R (*)()> {
    using type = void;
};
template <typename R, typename A>
struct ActionArgument<R (*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <typename R>
struct ActionArgument<R()> : ActionArgument<R (*)()> {};
template <typename R, typename A>
struct ActionArgument<R(A)> : ActionArgument<R (*)(A)> {};
}  // namespace dm_detail

// The in-game debug menu: game parts add rows to it (a button, a number or text input, a toggle,
// an x-y-z input), each running an action with what was entered when its button is pressed.
//
// Every registration and removal passes through the gate `availableDebugMenu`, which starts
// closed and is closed again whenever the menu is looked up. A menu placed with
// `registrationsOpen` opens it when it is created and becomes the menu, so the game parts' rows
// (spawn a customer, add coins, the floor view) appear in it; without that setting the game's
// registrations return 0 and change nothing. When the menu is created it hides its whole
// interface; its enter and exit buttons open and close it.
class DM : public engine::Component {
public:
    static constexpr std::string_view DMNotFound = "DM not found.";
    static constexpr std::string_view ItemNotFound = "Item not found in DM id:{0}";
    // Configuration errors of the menu's row templates ({0} the row form, {1} the row's label).
    static constexpr std::string_view NoRowTemplate =
        "The debug menu has no {0} row template; \"{1}\" was not added.";
    static constexpr std::string_view RowTemplateWithoutItem =
        "The debug menu's {0} row template has no DMItem; \"{1}\" was not added.";

    // The row forms, named after the template fields they are copied from.
    enum class RowForm { Button, InputField, InputFieldVector, Toggle };
    static const char* RowFormName(RowForm form);

    // Gate for all registrations and removals.
    static bool availableDebugMenu;

    DM() { RequestFrameCalls(0); }

    // The menu: the stored one, else the one found in the active scene (which closes the gate;
    // none found is logged as a warning).
    static DM* Instance();

    // Adds a row and returns its id (the identity of its scene object), or 0 when the gate is
    // closed or the row cannot be made. The action's argument decides the form: none is a button
    // row; int, float and text read the input field (numbers that do not parse read as 0); bool
    // reads the toggle; a vector reads the x, y and z fields. `buttonLabel` replaces the button's
    // text unless empty; `color` tints the row's panel unless it is transparent black.
    static int RegisterDebugMenu(const std::string& label, std::function<void()> action,
                                 const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear());
    static int RegisterDebugMenu(const std::string& label, std::function<void(int)> action,
                                 const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear());
    static int RegisterDebugMenu(const std::string& label, std::function<void(float)> action,
                                 const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear());
    static int RegisterDebugMenu(const std::string& label, std::function<void(std::string)> action,
                                 const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear());
    static int RegisterDebugMenu(const std::string& label, std::function<void(bool)> action,
                                 const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear());
    static int RegisterDebugMenu(const std::string& label, std::function<void(engine::Vector3)> action,
                                 const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear());
    // Lambdas and functions pick their form by their argument type.
    template <typename F>
    static int RegisterDebugMenu(const std::string& label, F&& action, const std::string& buttonLabel = {},
                                 engine::Color color = engine::Color::Clear()) {
        using Argument = typename dm_detail::ActionArgument<std::remove_pointer_t<std::decay_t<F>>>::type;
        if constexpr (std::is_void_v<Argument>) {
            return RegisterDebugMenu(label, std::function<void()>(std::forward<F>(action)), buttonLabel,
                                     color);
        } else {
            static_assert(std::is_same_v<Argument, int> || std::is_same_v<Argument, float> ||
                              std::is_same_v<Argument, std::string> || std::is_same_v<Argument, bool> ||
                              std::is_same_v<Argument, engine::Vector3>,
                          "a debug menu action takes nothing, an int, a float, a text, a bool or a Vector3");
            return RegisterDebugMenu(label, std::function<void(Argument)>(std::forward<F>(action)),
                                     buttonLabel, color);
        }
    }

    // Remove one row, or all rows (gated).
    static void Clear(int id);
    static void ClearAll();
    // The row of an id; null, with an info line, when there is none.
    static DMItem* GetDMItem(int id);

    // Hide the enter panel and show the menu panels; the reverse; hide both.
    void EnterMenuState();
    void ExitMenuState();
    void DeactivateMenu();

    // The rows by id.
    const std::map<int, engine::Ref<DMItem>>& Items() const { return items_; }

    // Row templates, one per form.
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> inputField;
    engine::Ref<engine::GameObject> inputFieldVector;
    engine::Ref<engine::GameObject> toggle;
    // Where new rows are placed.
    engine::Ref<engine::Transform> content;
    // The menu panels, and the panel with the button that opens the menu.
    std::vector<engine::Ref<engine::GameObject>> debugMenu;
    engine::Ref<engine::GameObject> enterMenu;
    engine::Ref<engine::Button> enter;
    engine::Ref<engine::Button> exit;
    bool dontDestroyOnLoadScene = true;
    // Editor setting: this menu takes the game's rows (it opens the gate when created).
    bool registrationsOpen = false;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static DM* Init();
    static int AddRow(RowForm form, const std::string& label, const std::string& buttonLabel,
                      engine::Color color, std::function<void(const DMItem&)> press);
    int CreateRow(RowForm form, const std::string& label, const std::string& buttonLabel, engine::Color color,
                  std::function<void(const DMItem&)> press);
    const engine::Ref<engine::GameObject>& TemplateOf(RowForm form) const;
    void SetPanelsActive(bool enterPanel, bool menuPanels);

    static engine::Ref<DM> instance_;
    std::map<int, engine::Ref<DMItem>> items_;
};

}  // namespace magicshop
