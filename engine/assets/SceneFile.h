#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;

// What loading a scene file gave: the root objects it made, or the errors that stopped it.
struct SceneLoadResult {
    bool ok = false;
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;

    explicit operator bool() const { return ok; }
};

// The level file: {"objects": [<object>, ...]}, where an object is
//   {"id": 12, "name": "Shelf", "active": true, "tag": "Untagged", "layer": 0,
//    "transform": {"id": 13, "position": {"x": 0, "y": 0, "z": 0}, "rotation": {<euler degrees>},
//                  "scale": {"x": 1, "y": 1, "z": 1}},
//    "components": [{"type": "<registered name>", "id": 14, "enabled": true, "fields": {...}}],
//    "children": [<object>, ...]}
// Every member but "components"' "type" may be left out. Ids are positive and unique in the file
// and in the scene; objects and components keep them, so they are the same in every run. A part
// without an id gets a run-time id and cannot be referred to. Reference fields hold the id of an
// object, component or transform of the file (a transform field may also name its object), or of
// an asset (AssetDatabase); 0 is none.
class SceneFile {
public:
    // Adds the file's objects to the scene inside one load: Awake and OnEnable run once every
    // object exists and every reference is bound. Any problem (unreadable or malformed file,
    // unknown component type, a field of the wrong type, a reference that does not resolve or has
    // the wrong type, a duplicate id) is one error line naming the file, the object and the
    // field, and nothing of the file stays in the scene.
    // With `logErrors` false the error lines are only returned, for a caller that reports them
    // itself (the app's one closing message).
    static SceneLoadResult Load(Scene& scene, const std::filesystem::path& file, bool logErrors = true);
    // The same from text already in memory; `sourceName` stands for the file in messages.
    static SceneLoadResult LoadText(Scene& scene, std::string_view text, std::string_view sourceName,
                                    bool logErrors = true);
};

}  // namespace engine
