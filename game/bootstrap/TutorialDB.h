#pragma once
#include "core/registry/ISingleComponent.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// Tutorial progress.
class TutorialDB : public ISingleComponent {
public:
    // Index of the current tutorial step; the number of steps once all are done.
    int tutorialIndex = 0;

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "tutorialIndex", tutorialIndex); }
};

}  // namespace magicshop
