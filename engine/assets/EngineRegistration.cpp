/*
 * Fills the shared component registry with the engine's UI types, which the tree builder then
 * creates by name.
 */
#include "engine/assets/EngineRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // The strings are what files hold as a component's "type": after renaming one, files with the
    // old name fail to load.
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Image>("Image");
    registry.Register<LayoutElement>("LayoutElement");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
