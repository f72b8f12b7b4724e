#pragma once
// Pool entries and plain templates for test scenes that set up an object pool.
#include <memory>
#include <string>
#include <utility>

#include "core/pool/ObjectInfo.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/Scene.h"

namespace magicshop::pool_support {

// One entry of a pool's configuration: `count` objects of `type` made from `objectTemplate`.
inline ObjectInfo PoolEntry(PooledObjectType type, std::shared_ptr<engine::ObjectTemplate> objectTemplate,
                            int count) {
    ObjectInfo info;
    info.type = type;
    info.objectTemplate.Reset(std::move(objectTemplate));
    info.startNumber = count;
    return info;
}

// A template of an empty object named `name`: pooled things that need no component of their own.
inline std::shared_ptr<engine::ObjectTemplate> PlainTemplate(engine::Scene& scene, const std::string& name) {
    engine::GameObject* prototype = scene.CreateGameObject(name);
    auto made = engine::ObjectTemplate::FromPrototype(*prototype);
    scene.DestroyImmediate(prototype);
    return made;
}

}  // namespace magicshop::pool_support
