#pragma once
#include <string>
#include <string_view>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// The kinds of scene object the object pool keeps, one pool per kind. Configuration files name a
// kind by its enumerator name ("MagicCoin").
enum class PooledObjectType {
    MagicBook = 0,
    MagicMantleBlue = 1,
    MagicMantleYellow = 2,
    MagicMantleRed = 3,
    MagicMantleGreen = 4,
    MagicBroom = 5,
    MagicPot = 6,
    MagicScroll = 7,
    MagicStick = 8,
    MagicCoin = 9,
    MagicPotion = 10,
    NpcWizardBlue = 11,
    NpcWizardGreen = 12,
    NpcWizardRed = 13,
    NpcWizardYellow = 14,
    ResourcesBag = 15,
};

// The enumerator name ("MagicCoin"); the number as text for a value outside the enumeration.
std::string PooledObjectTypeName(PooledObjectType type);

// Stored by name; an unknown name leaves the value as it was and logs an error naming the field.
void Visit(engine::FieldVisitor& visitor, std::string_view name, PooledObjectType& type);

}  // namespace magicshop
