/*
 * Binds each debug component type to a name in the process-wide component registry.
 */
#include "core/debug/DebugRegistration.h"

#include "core/debug/DM.h"
#include "core/debug/DMItem.h"
#include "core/debug/DebugInputField.h"
#include "core/debug/DebugOverlayToggle.h"
#include "core/debug/DebugToggle.h"
#include "core/debug/DebuggerComponent.h"
#include "engine/assets/ComponentRegistry.h"

namespace magicshop {

void RegisterDebugComponents() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    // The names are spelled out, not derived from the types, so renaming a class leaves its
    // registered name as it was, and files that use the name still match.
    components.Register<DM>("DM");
    components.Register<DMItem>("DMItem");
    components.Register<DebugInputField>("DebugInputField");
    components.Register<DebugToggle>("DebugToggle");
    components.Register<DebuggerComponent>("DebuggerComponent");
    components.Register<DebugOverlayToggle>("DebugOverlayToggle");
}

}  // namespace magicshop
