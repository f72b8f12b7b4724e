/*
 * Writes one info line on Init: identifier 42 gives "42 inited".
 */
#include "game/production/BuildingLogicTest.h"

#include <string>

#include "engine/base/Log.h"

namespace magicshop {

void BuildingLogicTest::Init(int instanceID) {
    engine::Log::Info(std::to_string(instanceID) + " inited");
}

}  // namespace magicshop
