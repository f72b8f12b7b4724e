/*
 * Draws a kind from the pool, makes the item and announces it; a failed step returns null without
 * the callback.
 */
#include "game/production/RandomResourceGenerator.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"

namespace magicshop {

IBaseResource* RandomResourceGenerator::Generate() {
    if (!CheckInitialized()) return nullptr;
    if (generatingTypesPool.empty()) {
        engine::Log::Warning(engine::FormatMessage(EmptyPoolMessage, {GetGameObject().Name()}));
        return nullptr;
    }
    // For a pool of 3 the valid indexes are 0 to 2, so Range must leave out its upper bound; a
    // kind listed twice is drawn twice as often.
    const int index = engine::Random::Shared().Range(0, static_cast<int>(generatingTypesPool.size()));
    IBaseResource* item = MakeItem(generatingTypesPool[static_cast<size_t>(index)]);
    if (item == nullptr) return nullptr;
    InvokeGeneratedCallback(item);
    return item;
}

void RandomResourceGenerator::Fields(engine::FieldVisitor& visitor) {
    CommonResourceGenerator::Fields(visitor);
    engine::Visit(visitor, "generatingTypesPool", generatingTypesPool);
}

}  // namespace magicshop
