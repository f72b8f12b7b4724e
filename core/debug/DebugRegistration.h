#pragma once

namespace magicshop {

// Registers the debug tools' component types for scene and template files: DM, DMItem,
// DebugInputField, DebugToggle, DebuggerComponent and DebugOverlayToggle. More than one call is
// harmless.
void RegisterDebugComponents();

}  // namespace magicshop
