#pragma once
#include <string>
#include <string_view>

#include "engine/serialization/FieldVisitor.h"

namespace engine::JsonText {

// The record as JSON text: one object, members in the order Fields() visits them, compact unless
// `pretty` (four-space indent). The record's own OnBeforeSerialize (when it implements
// SerializationCallbacks) and that of every nested container run first. Floats are written in the
// shortest form that reads back to the same float; strings are UTF-8 (invalid bytes become U+FFFD).
std::string Write(Serializable& record, bool pretty = false);

// Reads JSON text into the record: members that are present replace the record's values, missing
// ones are left as they are; then OnAfterDeserialize runs for nested containers and the record.
// Returns false for malformed text (the record is untouched) and for members of the wrong type
// (the others are still read). The reason goes to `error`; without `error` it is logged as a
// warning. Nothing is thrown.
bool Read(std::string_view text, Serializable& record, std::string* error = nullptr);

// The text re-indented for people to read. For malformed text the text is returned unchanged and
// `ok` is set to false.
std::string Pretty(std::string_view jsonText, bool* ok = nullptr);

}  // namespace engine::JsonText
