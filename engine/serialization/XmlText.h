#pragma once
#include <string>
#include <string_view>

#include "engine/serialization/FieldVisitor.h"

namespace engine::XmlText {

// The record as an indented XML document whose root element is `rootName` ("root" when empty):
// members are child elements in visit order, values their text, lists one <item> per element.
// Hooks run as for JSON: OnBeforeSerialize of the record and of every nested container first.
std::string Write(Serializable& record, std::string rootName);

// Reads an XML document (any root element name) into the record; missing members are left as they
// are, then the after-read hooks run. False for a malformed document (record untouched) and for
// values of the wrong form (the others are still read); the reason goes to `error`, or to a logged
// warning when `error` is null. Nothing is thrown.
bool Read(std::string_view text, Serializable& record, std::string* error = nullptr);

}  // namespace engine::XmlText
