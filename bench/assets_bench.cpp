// Copying object templates. The object pool fills itself at start-up with copies of every pooled
// kind (items, coins, customers, bags: a few hundred copies), and makes more whenever a queue
// runs dry during play, so one copy must cost well under a millisecond (the goal: below 50 us for
// a pooled item of three objects with a few fields and internal references).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/MathFields.h"

using namespace engine;

namespace {

// A stand-in for a pooled item's own component: a handful of settings and two references.
class BenchItem final : public Component {
public:
    BenchItem() { RequestFrameCalls(0); }
    std::string kind = "MagicBook";
    int price = 3;
    float jumpPower = 1.5f;
    Vector3 offset{0, 0.4f, 0};
    Ref<Transform> model;
    Ref<GameObject> highlight;
    void Fields(FieldVisitor& v) override {
        Visit(v, "kind", kind);
        Visit(v, "price", price);
        Visit(v, "jumpPower", jumpPower);
        Visit(v, "offset", offset);
        Visit(v, "model", model);
        Visit(v, "highlight", highlight);
    }
};

std::shared_ptr<ObjectTemplate> MakeItemTemplate(Scene& scene) {
    ComponentRegistry::Instance().Register<BenchItem>("BenchItem");
    GameObject* root = scene.CreateGameObject("Item");
    GameObject* model = scene.CreateGameObject("Model", root->transform());
    GameObject* highlight = scene.CreateGameObject("Highlight", root->transform());
    highlight->SetActive(false);
    auto* item = root->AddComponent<BenchItem>();
    item->model = Ref<Transform>(model->transform());
    item->highlight = Ref<GameObject>(highlight);
    std::shared_ptr<ObjectTemplate> result = ObjectTemplate::FromPrototype(*root);
    scene.DestroyImmediate(root);
    return result;
}

void BM_InstantiatePooledItem(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene(std::make_shared<VirtualClock>());
    std::shared_ptr<ObjectTemplate> itemTemplate = MakeItemTemplate(scene);
    GameObject* container = scene.CreateGameObject("MagicBookPool");
    for (auto _ : state) {
        GameObject* copy = scene.Instantiate(*itemTemplate, container->transform());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiatePooledItem);

}  // namespace
