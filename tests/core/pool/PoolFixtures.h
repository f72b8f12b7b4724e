#pragma once
// Scenes with an object pool for the pool's tests: templates made from prototypes in code, or an
// asset folder written for one test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/IPooledObject.h"
#include "core/pool/ObjectPooler.h"
#include "core/pool/PoolRegistration.h"
#include "core/pool/PooledObjectsInfo.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/testing/SceneHarness.h"
#include "tests/core/pool/PoolEntry.h"

namespace magicshop::pool_test {

// An asset folder of its own for one test; the previous root is put back afterwards.
class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-pool-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
        previousRoot_ = engine::AssetDatabase::Instance().Root();
        engine::AssetDatabase::Instance().SetRoot(path_);
    }
    ~ScratchAssets() {
        engine::AssetDatabase::Instance().SetRoot(previousRoot_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A template file holding one empty object named `name`.
    void WriteTemplate(const std::string& relative, int id, const std::string& name) const {
        Write(relative + ".template.json", R"({"type": "ObjectTemplate", "id": )" + std::to_string(id) +
                                               R"(, "object": {"id": 1, "name": ")" + name + R"("}})");
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previousRoot_;
};

// A scene stepped at 60 frames a second, and templates of plain named objects.
class PoolScene {
public:
    PoolScene() {
        engine::RegisterEngineComponents();
        RegisterPoolTypes();
    }

    engine::Scene& GetScene() { return harness.GetScene(); }

    // A template of an empty object named `name`, optionally carrying an IPooledObject of `kind`.
    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& name,
                                                     const PooledObjectType* kind = nullptr) {
        engine::GameObject* prototype = GetScene().CreateGameObject(name);
        if (kind != nullptr) prototype->AddComponent<IPooledObject>()->SetType(*kind);
        std::shared_ptr<engine::ObjectTemplate> made = engine::ObjectTemplate::FromPrototype(*prototype);
        GetScene().DestroyImmediate(prototype);
        return made;
    }

    static ObjectInfo Info(PooledObjectType type, std::shared_ptr<engine::ObjectTemplate> objectTemplate,
                           int startNumber) {
        return pool_support::PoolEntry(type, std::move(objectTemplate), startNumber);
    }

    // A pooler placed in the scene with this configuration, not yet initialised.
    ObjectPooler* Place(std::vector<ObjectInfo> list, const std::string& objectName = "Pooler") {
        auto info = std::make_shared<PooledObjectsInfo>();
        info->list = std::move(list);
        ObjectPooler* pooler = GetScene().CreateGameObject(objectName)->AddComponent<ObjectPooler>();
        pooler->pooledObjectsInfo.Reset(info);
        return pooler;
    }

    engine::SceneHarness harness;
};

// The names of the children of an object, in order.
inline std::vector<std::string> ChildNames(const engine::GameObject& object) {
    std::vector<std::string> names;
    for (engine::Transform* child : object.GetTransform().Children())
        names.push_back(child->GetGameObject().Name());
    return names;
}

}  // namespace magicshop::pool_test
