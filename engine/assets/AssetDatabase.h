#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/Asset.h"

namespace engine {

// The asset folder: configuration assets and object templates, loaded by resource path or id.
//
// A resource path names a file under the root without its suffix: "ObjectPooler/PooledObjectsInfoAsset"
// is `<root>/ObjectPooler/PooledObjectsInfoAsset.asset.json` (or `.template.json` for a template).
// An asset file is {"type": "<registered asset type>", "id": <positive int>, "fields": {...}};
// a template file is {"type": "ObjectTemplate", "id": <positive int>, "object": {<scene object>}}.
// Fields that refer to other assets hold their ids.
//
// Every asset is read once and then kept: loading it again, by path or by id, returns the same
// shared object. A missing asset, or one of another type than asked for, is none (null) without
// a message, so callers decide how to report it; a broken file logs one error line per problem
// and is none. Used on the main thread only.
class AssetDatabase {
public:
    static AssetDatabase& Instance();

    // MAGICSHOP_ASSETS_DIR from the environment; else an "assets" folder next to the executable
    // or in "../share/magicshop/assets" from it (installed layouts); else the source tree's.
    static std::filesystem::path DefaultRoot();

    // Changes the folder and forgets every asset loaded from the previous one.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }

    std::shared_ptr<Asset> Load(std::string_view resourcePath);
    template <typename T>
    std::shared_ptr<T> Load(std::string_view resourcePath) {
        return std::dynamic_pointer_cast<T>(Load(resourcePath));
    }

    // By the id in the file. The first lookup by id reads the ids of every file under the root;
    // an id used by two files is an error naming both, and finds neither.
    std::shared_ptr<Asset> LoadById(int id);
    template <typename T>
    std::shared_ptr<T> LoadById(int id) {
        return std::dynamic_pointer_cast<T>(LoadById(id));
    }

    // Forgets what was loaded and the id index; the next loads read the files again.
    void Clear();

private:
    AssetDatabase();
    std::shared_ptr<Asset> ReadFile(const std::filesystem::path& file, const std::string& resourcePath);
    void BuildIdIndex();

    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> byPath_;
    bool indexed_ = false;
    std::unordered_map<int, std::string> pathById_;  // resource path; empty when two files claim the id
};

}  // namespace engine
