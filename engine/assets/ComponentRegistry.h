#pragma once
#include "engine/assets/FactoryRegistry.h"
#include "engine/scene/Component.h"

namespace engine {

// The component types scene and template files can name ("components": [{"type": "Name"}]).
//
// Registration is explicit: each module has one function that registers its types (the engine's
// is RegisterEngineComponents in EngineRegistration.h; the game has its own), and the app and
// the tests call those functions before loading files. A static registrar object in a .cpp
// (ENGINE_REGISTER_COMPONENT) is offered for code linked as object files, but in a static
// library the linker drops any object file nothing else refers to, registrar included, so
// library code must not rely on it.
class ComponentRegistry final : public FactoryRegistry<Component> {
public:
    static ComponentRegistry& Instance();

private:
    ComponentRegistry() : FactoryRegistry<Component>("Component type") {}
};

}  // namespace engine

#define ENGINE_REGISTRY_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTRY_CONCAT(a, b) ENGINE_REGISTRY_CONCAT_INNER(a, b)

// Registers a component type at static initialisation. Only for .cpp files that are linked
// for another reason (see ComponentRegistry).
#define ENGINE_REGISTER_COMPONENT(Type, name)                                        \
    static const bool ENGINE_REGISTRY_CONCAT(engineRegisteredComponent_, __LINE__) = \
        ::engine::ComponentRegistry::Instance().Register<Type>(name)
