/*
 * Enters the Joystick type in the shared ComponentRegistry under the name "Joystick".
 */
#include "engine/input/InputRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Joystick.h"

namespace engine {

void RegisterInputComponents() {
    ComponentRegistry::Instance().Register<Joystick>("Joystick");
}

}  // namespace engine
