/*
 * Passes the components of math values through a FieldVisitor as nested records, so the same code
 * both writes and reads them. When BeginRecord returns false, as the XML reader does for a missing
 * element, the value stays as it was and EndRecord must not be called, since no record was opened.
 * The order of the Field calls sets the member order in the output.
 */
#pragma once
// Vectors, rotations and colours as nested records: {"x":..,"y":..,"z":..}, {"r":..,"g":..,...}.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

inline void Visit(FieldVisitor& v, std::string_view name, Vector2& x) {
    if (!v.BeginRecord(name)) return;
    v.Field("x", x.x);
    v.Field("y", x.y);
    v.EndRecord();
}

inline void Visit(FieldVisitor& v, std::string_view name, Vector3& x) {
    if (!v.BeginRecord(name)) return;
    v.Field("x", x.x);
    v.Field("y", x.y);
    v.Field("z", x.z);
    v.EndRecord();
}

inline void Visit(FieldVisitor& v, std::string_view name, Quaternion& x) {
    if (!v.BeginRecord(name)) return;
    v.Field("x", x.x);
    v.Field("y", x.y);
    v.Field("z", x.z);
    v.Field("w", x.w);
    v.EndRecord();
}

inline void Visit(FieldVisitor& v, std::string_view name, Color& x) {
    if (!v.BeginRecord(name)) return;
    v.Field("r", x.r);
    v.Field("g", x.g);
    v.Field("b", x.b);
    v.Field("a", x.a);
    v.EndRecord();
}

}  // namespace engine
