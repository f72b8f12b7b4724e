#pragma once
// Components and assets the asset-loading tests build from the files under assets/test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"

namespace engine::assets_test {

// Lifecycle calls of every TestProbe, in order ("Awake shop", "Enable shelf", "Destroy lid").
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

class TestSettings;

class TestProbe final : public Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    std::vector<int> numbers;
    Ref<GameObject> target;
    Ref<TestProbe> partner;
    Ref<Transform> spawnPoint;
    AssetRef<TestSettings> settings;

    int awakeCount = 0;
    int enableCount = 0;
    bool partnerBoundAtAwake = false;
    bool settingsBoundAtAwake = false;

    void Fields(FieldVisitor& v) override {
        Visit(v, "count", count);
        Visit(v, "speed", speed);
        Visit(v, "label", label);
        Visit(v, "flag", flag);
        Visit(v, "numbers", numbers);
        Visit(v, "target", target);
        Visit(v, "partner", partner);
        Visit(v, "spawnPoint", spawnPoint);
        Visit(v, "settings", settings);
    }

protected:
    void Awake() override {
        ++awakeCount;
        partnerBoundAtAwake = partner.IsAlive();
        settingsBoundAtAwake = static_cast<bool>(settings);
        Journal().push_back("Awake " + label);
    }
    void OnEnable() override {
        ++enableCount;
        Journal().push_back("Enable " + label);
    }
    void OnDestroy() override { Journal().push_back("Destroy " + label); }
};

// Shaped like the pool's configuration: a list of records that refer to object templates.
struct PoolEntry {
    int kind = 0;
    AssetRef<ObjectTemplate> objectTemplate;
    int startNumber = 0;
    void Fields(FieldVisitor& v) {
        Visit(v, "kind", kind);
        Visit(v, "template", objectTemplate);
        Visit(v, "startNumber", startNumber);
    }
};

class TestSettings final : public Asset {
public:
    int capacity = 0;
    std::string title;
    AssetRef<TestSettings> next;
    std::vector<PoolEntry> entries;
    void Fields(FieldVisitor& v) override {
        Visit(v, "capacity", capacity);
        Visit(v, "title", title);
        Visit(v, "next", next);
        Visit(v, "entries", entries);
    }
};

class TestMarker final : public Asset {};

// A component type deliberately left out of the registry.
class UnregisteredProbe final : public Component {};

inline void RegisterTestTypes() {
    ComponentRegistry::Instance().Register<TestProbe>("TestProbe");
    AssetTypeRegistry::Instance().Register<TestSettings>("TestSettings");
    AssetTypeRegistry::Instance().Register<TestMarker>("TestMarker");
}

inline std::filesystem::path TestAssetRoot() {
    return std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets" / "test";
}

// The object at "Root/Child/Grandchild", active or not; null when there is none.
inline GameObject* FindPath(const Scene& scene, const std::string& path) {
    size_t start = 0;
    GameObject* current = nullptr;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        GameObject* next = nullptr;
        if (current == nullptr) {
            for (GameObject* root : scene.RootObjects())
                if (!root->IsDestroyed() && root->Name() == name) next = root;
        } else {
            for (Transform* child : current->GetTransform().Children())
                if (!child->IsDestroyed() && child->GetGameObject().Name() == name)
                    next = child->gameObject();
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return current;
}

inline TestProbe* ProbeAt(const Scene& scene, const std::string& path) {
    GameObject* object = FindPath(scene, path);
    return object ? object->GetComponent<TestProbe>() : nullptr;
}

// A fresh directory of files written by a test, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-assets-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path path_;
};

// Every test starts with the test types registered, the test asset folder as the root and an
// empty journal; the root is put back for the next test.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        AssetDatabase::Instance().SetRoot(TestAssetRoot());
        Journal().clear();
    }
    void TearDown() override { AssetDatabase::Instance().SetRoot(TestAssetRoot()); }
};

}  // namespace engine::assets_test
