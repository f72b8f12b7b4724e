#pragma once
#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "game/bootstrap/LevelObjects.h"

namespace magicshop {

// The level of the scene. The start sequence sets it up once: it registers itself and sets up
// the level's main objects (the player first).
class Level : public engine::Component, public ISingleComponent {
public:
    Level() { RequestFrameCalls(0); }

    void Setup();

    const LevelObjects& GetLevelObjects() const { return levelObjects; }

    // Editor setting.
    LevelObjects levelObjects;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
