// Loads arbitrary bytes as one of the files a user can hand the game: a level (scene file), an
// object template, or a configuration asset (chosen at build time by MAGICSHOP_FUZZ_FILE_KIND).
// Whatever the file holds, loading must end either with what the file describes or with error
// lines and nothing of the file left behind; never with a crash or a sanitizer report. What loads
// is played for a few frames, as the game would.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppRegistration.h"
#include "core/registry/MC.h"
#include "core/registry/RegistrySearchSystem.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"

#define MAGICSHOP_FUZZ_SCENE 1
#define MAGICSHOP_FUZZ_TEMPLATE 2
#define MAGICSHOP_FUZZ_CONFIG_ASSET 3

namespace {

namespace fs = std::filesystem;

fs::path g_root;       // a copy of the game's asset folder, with the input beside its files
fs::path g_inputFile;  // where the input is written
int g_errors = 0;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_asset_files: %s\n", what);
    std::abort();
}

// A scene with the systems of a game run, on a clock that moves a frame at a time.
struct PlayScene {
    std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>(clock);
    PlayScene() {
        scene->MakeActive();
        scene->AddSystem<engine::PhysicsWorld>();
        scene->AddSystem<engine::NavigationSystem>();
        scene->AddSystem<engine::AnimationSystem>();
        scene->AddSystem<engine::ParticleSystemUpdater>();
        scene->AddSystem<magicshop::RegistrySearchSystem>();
        scene->AddSystem<engine::CameraBrain>();
    }
    ~PlayScene() {
        scene.reset();
        magicshop::MC::RemoveInstance();
    }
    void Play(int frames) {
        for (int i = 1; i <= frames; ++i) {
            clock->Set(i / 30.0);
            scene->Step();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "magicshop-fuzz-assets-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("no temporary directory");
    g_root = fs::path(pattern) / "assets";
    std::error_code error;
    fs::copy(MAGICSHOP_FUZZ_ASSETS_DIR, g_root, fs::copy_options::recursive, error);
    if (error) Fail("cannot copy the asset folder");
    fs::create_directories(g_root / "Fuzz");
    engine::Storage::SetPersistentDataPath(pattern);  // saved games of loaded levels stay here
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetCaptureStackTraces(false);
    engine::Log::Subscribe([](const engine::LogMessage& message) {
        if (message.level == engine::LogLevel::Error) ++g_errors;
    });
    magicshop::app::RegisterAllTypes();
    engine::AssetDatabase::Instance().SetRoot(g_root);
#if MAGICSHOP_FUZZ_FILE_KIND == MAGICSHOP_FUZZ_TEMPLATE
    g_inputFile = g_root / "Fuzz" / "Input.template.json";
#else
    g_inputFile = g_root / "Fuzz" / "Input.asset.json";
#endif
    std::string base = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_root.parent_path(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    assets.Clear();
    g_errors = 0;
#if MAGICSHOP_FUZZ_FILE_KIND == MAGICSHOP_FUZZ_SCENE
    PlayScene play;
    engine::SceneLoadResult result = engine::SceneFile::LoadText(*play.scene, text, "fuzz.scene.json");
    if (!result) {
        if (result.errors.empty()) Fail("a refused level gave no reason");
        if (play.scene->ObjectCount() != 0) Fail("a refused level left objects in the scene");
        return 0;
    }
    if (!result.errors.empty()) Fail("a loaded level reported errors");
    play.Play(3);
#else
    if (!engine::Storage::WriteAllText(g_inputFile.string(), text)) Fail("cannot write the input");
    std::shared_ptr<engine::Asset> asset = assets.Load("Fuzz/Input");
    if (asset == nullptr) return 0;
    if (assets.Load("Fuzz/Input") != asset) Fail("a second load gave another object");
    if (assets.LoadById(asset->InstanceId()) != asset && g_errors == 0)
        Fail("an asset is not found by its id, and nothing said why");
#if MAGICSHOP_FUZZ_FILE_KIND == MAGICSHOP_FUZZ_TEMPLATE
    auto made = std::dynamic_pointer_cast<engine::ObjectTemplate>(asset);
    if (made == nullptr) Fail("a template file loaded as something else");
    PlayScene play;
    for (int copy = 0; copy < 2; ++copy) play.scene->Instantiate(*made);
    play.Play(3);
#endif
#endif
    return 0;
}
