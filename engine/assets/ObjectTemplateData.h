#pragma once
// Engine-internal: what an ObjectTemplate holds, and reading it from a template file.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectNode.h"
#include "engine/assets/ObjectTreeBuilder.h"

namespace engine {

class ObjectTemplate;

struct ObjectTemplateData {
    std::string source;             // opens load messages: `Template file "assets/test/Crate.template.json"`
    std::vector<ObjectNode> roots;  // exactly one: the copy's root
    OutsideTargets outside;
};

// Reads the "object" member of a template file. Null when it is missing or wrong; the problems
// are added to `errors`.
std::shared_ptr<ObjectTemplate> ReadObjectTemplate(const OrderedJson& file, const std::string& source,
                                                   std::vector<std::string>& errors);

}  // namespace engine
