#pragma once
// Engine-internal: reading a whole JSON file for the asset loaders.
#include <filesystem>
#include <string>

#include "engine/serialization/JsonFields.h"

namespace engine {

// False with the reason in `error` ("cannot be read", "malformed JSON: ...") when the file cannot
// be opened or parsed.
bool ReadJsonFile(const std::filesystem::path& file, OrderedJson& out, std::string& error);
bool ParseJsonText(std::string_view text, OrderedJson& out, std::string& error);

}  // namespace engine
