/*
 * Finds asset files below a root folder, reads them and caches the results by resource path.
 * Load() goes straight from a path to a file, while LoadById() first needs an index of ids, built
 * once by scanning the whole folder, and then goes through Load() too. ReadFile() puts the new
 * asset in the cache, reads its fields and only then binds its references, which may load further
 * assets recursively. If anything fails, the cache entry is removed, the collected errors are
 * logged and null is returned.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ObjectTemplateData.h"
#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kTemplateSuffix = ".template.json";
constexpr std::string_view kTemplateType = "ObjectTemplate";

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Quoted(const fs::path& file) {
    std::string text(1, '"');
    text += file.generic_string();
    text += '"';
    return text;
}

// The positive id of an asset file; 0 with `error` set otherwise.
int ReadAssetId(const OrderedJson& json, std::string& error) {
    auto id = json.find("id");
    // The range is checked on the 64-bit value before narrowing, so 4294967297 is refused and does
    // not turn into 1. As valid ids start at 1, 0 is free to signal failure.
    if (id == json.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0 ||
        id->get<std::int64_t>() > std::numeric_limits<int>::max()) {
        error = "expected a positive integer \"id\", found " +
                (id == json.end() ? std::string("nothing") : id->dump());
        return 0;
    }
    return id->get<int>();
}

// References of an asset's fields: other assets, by id, bound once the whole file is read.
class AssetReferenceResolver final : public ReferenceResolver {
public:
    void Defer(int id, std::unique_ptr<ReferenceField> field, std::string path) override {
        deferred_.push_back({id, std::move(field), std::move(path)});
    }

    // Reports every reference that fails and does not stop at the first. LoadById() can read
    // further files in here, but each of those reads uses its own resolver, so deferred_ does not
    // change during the loop.
    void Resolve(AssetDatabase& database, const std::string& source, std::vector<std::string>& errors) {
        for (Entry& d : deferred_) {
            auto fieldError = [&](const std::string& message) {
                errors.push_back(source + ", field \"" + d.path + "\": " + message);
            };
            if (d.field->Kind() != ReferenceKind::Asset) {
                fieldError("an asset can refer to other assets only, not to scene objects or components");
                continue;
            }
            std::shared_ptr<Asset> target = database.LoadById(d.id);
            if (target == nullptr) {
                fieldError("reference to asset id " + std::to_string(d.id) + " does not resolve");
            } else if (!d.field->Bind(target.get())) {
                fieldError("reference to asset id " + std::to_string(d.id) +
                           " has the wrong type: expected " + d.field->ExpectedType() + ", found " +
                           target->TypeName());
            }
        }
        deferred_.clear();
    }

private:
    struct Entry {
        int id;
        std::unique_ptr<ReferenceField> field;
        std::string path;
    };
    std::vector<Entry> deferred_;
};

}  // namespace

AssetDatabase& AssetDatabase::Instance() {
    static AssetDatabase database;
    return database;
}

AssetDatabase::AssetDatabase() : root_(DefaultRoot()) {}

fs::path AssetDatabase::DefaultRoot() {
    // A non-empty variable wins without a check that the folder exists; an empty one counts as
    // unset.
    if (const char* fromEnvironment = std::getenv("MAGICSHOP_ASSETS_DIR");
        fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::error_code error;
    // This link exists on Linux; where it cannot be read, the search beside the executable is
    // skipped and the fallback below applies.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For /opt/shop/bin/game this tries /opt/shop/bin/assets and then
        // /opt/shop/share/magicshop/assets, which covers an unpacked folder and an installed
        // layout.
        for (const fs::path& candidate : {executable.parent_path() / "assets",
                                          executable.parent_path() / ".." / "share" / "magicshop" / "assets"})
            if (fs::is_directory(candidate, error)) return candidate.lexically_normal();
    }
#ifdef MAGICSHOP_SOURCE_ASSETS_DIR
    return MAGICSHOP_SOURCE_ASSETS_DIR;
#else
    return "assets";
#endif
}

void AssetDatabase::SetRoot(fs::path root) {
    root_ = std::move(root);
    // Cached paths and the id index are relative to the old root, so they must not outlive it.
    Clear();
}

// Drops only the database's own pointers; assets held elsewhere live on, and loading the same path
// again creates a separate object.
void AssetDatabase::Clear() {
    byPath_.clear();
    pathById_.clear();
    indexed_ = false;
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view resourcePath) {
    // Normalising gives different spellings one cache key: "a/./b" and "a/x/../b" both become
    // "a/b".
    fs::path relative = fs::path(resourcePath).lexically_normal();
    std::string key = relative.generic_string();
    // After normalising, a path that climbs out of the root has its ".." at the front, as
    // "a/../../b" becomes "../b", so testing the start is enough. A name that merely begins with
    // two dots is refused as well.
    if (key.empty() || key == "." || relative.is_absolute() || key.starts_with("..")) {
        Log::Error("Resource path \"" + std::string(resourcePath) +
                   "\" does not name a file inside the asset folder");
        return nullptr;
    }
    if (auto cached = byPath_.find(key); cached != byPath_.end()) return cached->second;

    std::error_code error;
    fs::path file = root_ / (key + std::string(kAssetSuffix));
    if (!fs::is_regular_file(file, error)) {
        file = root_ / (key + std::string(kTemplateSuffix));
        // A missing file gives null without a message, unlike a broken one; the caller knows
        // whether that matters. If both suffixes exist for a path, the asset file wins.
        if (!fs::is_regular_file(file, error)) return nullptr;
    }
    return ReadFile(file, key);
}

std::shared_ptr<Asset> AssetDatabase::ReadFile(const fs::path& file, const std::string& resourcePath) {
    std::vector<std::string> errors;
    std::string source = "Asset file " + Quoted(file);
    // Every failure leaves through here, so errors gathered so far are logged together.
    auto fail = [&]() -> std::shared_ptr<Asset> {
        for (const std::string& e : errors) Log::Error(e);
        return nullptr;
    };

    OrderedJson json;
    std::string problem;
    if (!ReadJsonFile(file, json, problem)) {
        errors.push_back(source + ": " + problem);
        return fail();
    }
    if (!json.is_object()) {
        errors.push_back(source + ": expected an object with \"type\", \"id\" and \"fields\"");
        return fail();
    }
    auto type = json.find("type");
    if (type == json.end() || !type->is_string()) {
        errors.push_back(source + ": expected the asset type name in \"type\"");
        return fail();
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    int id = ReadAssetId(json, problem);
    if (id == 0) {
        errors.push_back(source + ": " + problem);
        return fail();
    }
    // The rule works one way only: a template file must hold an ObjectTemplate, but an
    // ObjectTemplate may also stand in an ordinary asset file.
    bool isTemplateFile = EndsWith(file.filename().string(), kTemplateSuffix);
    if (isTemplateFile && typeName != kTemplateType) {
        errors.push_back(source + ": a template file holds an asset of type \"ObjectTemplate\", not \"" +
                         typeName + "\"");
        return fail();
    }

    std::shared_ptr<Asset> asset;
    if (typeName == kTemplateType) {
        asset = ReadObjectTemplate(json, (isTemplateFile ? "Template file " : "Asset file ") + Quoted(file),
                                   errors);
        if (asset == nullptr) return fail();
    } else {
        asset = AssetTypeRegistry::Instance().Create(typeName);
        if (asset == nullptr) {
            errors.push_back(source + ": unknown asset type \"" + typeName + "\"");
            return fail();
        }
    }
    asset->AssignFileId(id);
    asset->SetResourcePath(resourcePath);
    // Known before its references are bound, so that assets referring to each other find it.
    byPath_[resourcePath] = asset;

    // A template has been read completely by ReadObjectTemplate() above, so only other types go
    // through the field reader.
    if (typeName != kTemplateType) {
        // A file without "fields" is read like one with an empty object, so it is not an error in
        // itself.
        static const OrderedJson kNoFields = OrderedJson::object();
        auto fields = json.find("fields");
        if (fields != json.end() && !fields->is_object()) {
            errors.push_back(source + ", field \"fields\": expected an object");
        } else {
            AssetReferenceResolver resolver;
            JsonFieldReader reader(fields == json.end() ? kNoFields : *fields, &resolver);
            asset->Fields(reader);
            for (const std::string& e : reader.Errors()) {
                // Splits the reader's message at the first ": " to put the field path in the
                // common form: "speed: expected a number" becomes field "speed": expected a
                // number.
                size_t split = e.find(": ");
                errors.push_back(split == std::string::npos ? source + ": " + e
                                                            : source + ", field \"" + e.substr(0, split) +
                                                                  "\": " + e.substr(split + 2));
            }
            // With field errors the asset is rejected anyway, so no further files are loaded for
            // its references.
            if (errors.empty()) resolver.Resolve(*this, source, errors);
        }
    }
    if (!errors.empty()) {
        // Undoes the early registration, so that a later Load() reads the file again and does not
        // return the half-filled asset.
        byPath_.erase(resourcePath);
        return fail();
    }
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::LoadById(int id) {
    if (!indexed_) BuildIdIndex();
    auto it = pathById_.find(id);
    // An empty path marks an id claimed by several files, which counts as not found.
    if (it == pathById_.end() || it->second.empty()) return nullptr;
    return Load(it->second);
}

void AssetDatabase::BuildIdIndex() {
    // Set before the scan, so that a missing folder is not searched again at every lookup; Clear()
    // allows a new scan.
    indexed_ = true;
    pathById_.clear();
    std::error_code error;
    if (!fs::is_directory(root_, error)) return;
    std::vector<fs::path> files;
    for (auto it =
             fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::string name = it->path().filename().string();
        if (EndsWith(name, kAssetSuffix) || EndsWith(name, kTemplateSuffix)) files.push_back(it->path());
    }
    // Sorted, so that messages about the same files read the same in every run.
    std::sort(files.begin(), files.end());

    std::unordered_map<int, fs::path> fileById;
    for (const fs::path& file : files) {
        std::string source = "Asset file " + Quoted(file);
        OrderedJson json;
        std::string problem;
        // Each file is parsed just for its id here and again when it is loaded. A broken one is
        // logged and skipped, and the rest stay reachable.
        if (!ReadJsonFile(file, json, problem) || !json.is_object()) {
            Log::Error(
                source + ": " +
                (problem.empty() ? "expected an object with \"type\", \"id\" and \"fields\"" : problem));
            continue;
        }
        int id = ReadAssetId(json, problem);
        if (id == 0) {
            Log::Error(source + ": " + problem);
            continue;
        }
        std::string name = file.filename().string();
        std::string_view suffix = EndsWith(name, kAssetSuffix) ? kAssetSuffix : kTemplateSuffix;
        std::string relative = file.lexically_relative(root_).generic_string();
        // Leaves the form Load() expects: "ObjectPooler/Info.asset.json" becomes
        // "ObjectPooler/Info".
        relative.resize(relative.size() - suffix.size());
        auto [existing, inserted] = fileById.emplace(id, file);
        if (!inserted) {
            Log::Error("Asset id " + std::to_string(id) + " is used by both " + Quoted(existing->second) +
                       " and " + Quoted(file) + "; neither is found by that id");
            // The entry is emptied, not handed to either file. A third file with this id fails to
            // insert too, so the entry stays empty whatever the number of files.
            pathById_[id].clear();
            continue;
        }
        pathById_[id] = relative;
    }
}

}  // namespace engine
