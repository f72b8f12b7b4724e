/*
 * Converts object kinds to and from their names through one table, which serves both message text
 * and serialized fields.
 */
#include "core/pool/PooledObjectType.h"

#include "engine/serialization/EnumNameField.h"

namespace magicshop {
namespace {

// Needs one entry per enumerator: a kind left out is printed as its number and has no name to be
// stored under.
constexpr engine::EnumName<PooledObjectType> kNames[] = {
    {PooledObjectType::MagicBook, "MagicBook"},
    {PooledObjectType::MagicMantleBlue, "MagicMantleBlue"},
    {PooledObjectType::MagicMantleYellow, "MagicMantleYellow"},
    {PooledObjectType::MagicMantleRed, "MagicMantleRed"},
    {PooledObjectType::MagicMantleGreen, "MagicMantleGreen"},
    {PooledObjectType::MagicBroom, "MagicBroom"},
    {PooledObjectType::MagicPot, "MagicPot"},
    {PooledObjectType::MagicScroll, "MagicScroll"},
    {PooledObjectType::MagicStick, "MagicStick"},
    {PooledObjectType::MagicCoin, "MagicCoin"},
    {PooledObjectType::MagicPotion, "MagicPotion"},
    {PooledObjectType::NpcWizardBlue, "NpcWizardBlue"},
    {PooledObjectType::NpcWizardGreen, "NpcWizardGreen"},
    {PooledObjectType::NpcWizardRed, "NpcWizardRed"},
    {PooledObjectType::NpcWizardYellow, "NpcWizardYellow"},
    {PooledObjectType::ResourcesBag, "ResourcesBag"},
};

}  // namespace

// Scans the table in order. MagicCoin gives "MagicCoin", while a value of 99 matches no entry and
// gives "99".
std::string PooledObjectTypeName(PooledObjectType type) {
    for (const auto& entry : kNames)
        if (entry.value == type) return entry.name;
    return std::to_string(static_cast<int>(type));
}

// Uses the same table as PooledObjectTypeName, so printed and stored names agree.
void Visit(engine::FieldVisitor& visitor, std::string_view name, PooledObjectType& type) {
    engine::VisitEnumByName(visitor, name, type, kNames);
}

}  // namespace magicshop
