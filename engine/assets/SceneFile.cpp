/*
 * Loads a scene from a file or from text in memory. Both entry points only obtain the JSON and a
 * source name, then LoadJson parses it to nodes, builds them and collects the errors of whichever
 * stage failed.
 */
#include "engine/assets/SceneFile.h"

#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/assets/ObjectTreeParser.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

SceneLoadResult LoadJson(Scene& scene, const OrderedJson& json, const std::string& source,
                         std::string readError, bool logErrors) {
    SceneLoadResult result;
    // Comes first, so that a failed read is reported as such and not as a missing "objects" array.
    if (!readError.empty()) {
        result.errors.push_back(source + ": " + readError);
    } else if (!json.is_object() || !json.contains("objects") || !json.at("objects").is_array()) {
        result.errors.push_back(source + ": expected an object with an \"objects\" array");
    } else {
        std::vector<ObjectNode> roots;
        ObjectTreeParser parser(source, ObjectTreeParser::Placements::Allowed);
        parser.ParseList(json.at("objects"), roots);
        // The builder is reached only with an error-free parse, so a malformed file leaves the
        // scene untouched.
        if (!parser.Ok()) {
            result.errors = parser.Errors();
        } else {
            ObjectTreeBuilder builder(scene, source, ObjectTreeBuilder::Ids::FromFile);
            result.roots = builder.Build(roots, nullptr);
            result.errors = builder.Errors();
        }
    }
    if (logErrors)
        for (const std::string& error : result.errors) Log::Error(error);
    // Success means no errors, not that something was made: an empty "objects" array is ok with no
    // roots.
    result.ok = result.errors.empty();
    return result;
}

}  // namespace

SceneLoadResult SceneFile::Load(Scene& scene, const std::filesystem::path& file, bool logErrors) {
    OrderedJson json;
    std::string error;
    ReadJsonFile(file, json, error);
    return LoadJson(scene, json, "Scene file \"" + file.generic_string() + "\"", error, logErrors);
}

SceneLoadResult SceneFile::LoadText(Scene& scene, std::string_view text, std::string_view sourceName,
                                    bool logErrors) {
    OrderedJson json;
    std::string error;
    ParseJsonText(text, json, error);
    return LoadJson(scene, json, "Scene file \"" + std::string(sourceName) + "\"", error, logErrors);
}

}  // namespace engine
