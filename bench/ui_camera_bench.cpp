// The screen interface and the camera, once a frame. Goals: walking the whole shop interface
// (about 250 elements, with layout groups) for drawing under 100 us; hit testing a pointer press
// against it under 100 us; moving the camera between two virtual cameras under 5 us per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Creates an object under `parent` with a RectTransform and returns that, so callers add the
// visible parts through GetGameObject(). Tabs and items pass {} for anchors and size, because the
// layout group above them arranges them.
RectTransform* Element(Scene& scene, const std::string& name, Transform* parent, Vector2 aMin, Vector2 aMax,
                       Vector2 size) {
    GameObject* o = scene.CreateGameObject(name, parent);
    RectTransform* r = o->AddComponent<RectTransform>();
    r->SetAnchorMin(aMin);
    r->SetAnchorMax(aMax);
    r->SetSizeDelta(size);
    return r;
}

// A HUD (coin counter, resource counters) and a shop panel: three tabs in a vertical layout,
// each with ten items of a background, a cost label, a buy button and five level gems.
Canvas* BuildShopInterface(Scene& scene) {
    // The counters make 6 * 2 = 12 elements, the shop panel 1 and the tabs 3. Each of the 30 items
    // adds 8 (itself, cost, buy button, five gems), which is 240. That is 256 below the canvas;
    // changing a loop bound changes what the timings mean.
    Canvas* canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    Transform* root = canvas->transform();
    for (int i = 0; i < 6; ++i) {
        RectTransform* counter =
            Element(scene, "Counter" + std::to_string(i), root, {0, 1}, {0, 1}, {200, 80});
        // Counters are 80 high and step down by 90, which leaves a gap of 10: y runs from -60 to
        // -510.
        counter->SetAnchoredPosition({120, -60.0f - 90.0f * static_cast<float>(i)});
        counter->GetGameObject().AddComponent<Image>();
        Element(scene, "Count", counter->transform(), {0, 0}, {1, 1}, {})
            ->GetGameObject()
            .AddComponent<Text>();
    }
    RectTransform* shop = Element(scene, "Shop", root, {0, 0}, {1, 1}, {-100, -300});
    shop->GetGameObject().AddComponent<Image>();
    // Layout is nested: this group arranges the three tabs, and each tab has its own group for its
    // ten items.
    shop->GetGameObject().AddComponent<VerticalLayoutGroup>()->SetSpacing(10);
    for (int t = 0; t < 3; ++t) {
        RectTransform* tab = Element(scene, "Tab" + std::to_string(t), shop->transform(), {}, {}, {});
        // Only the first tab asks for a share of spare height; the other two pass 0.
        tab->GetGameObject().AddComponent<LayoutElement>()->SetFlexibleHeight(t == 0 ? 1 : 0);
        tab->GetGameObject().AddComponent<VerticalLayoutGroup>()->SetSpacing(4);
        for (int i = 0; i < 10; ++i) {
            RectTransform* item = Element(scene, "Item", tab->transform(), {}, {}, {});
            // Ten items of 120 with nine gaps of 4 ask for 1,236 in each tab.
            item->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(120);
            item->GetGameObject().AddComponent<Image>();
            // The parts of an item are placed by fractions of its width: gems from 0 to 0.5, the
            // cost from 0.6 to 0.8, the button from 0.8 to 1.
            Element(scene, "Cost", item->transform(), {0.6f, 0}, {0.8f, 1}, {})
                ->GetGameObject()
                .AddComponent<Text>();
            RectTransform* buy = Element(scene, "Buy", item->transform(), {0.8f, 0}, {1, 1}, {});
            buy->GetGameObject().AddComponent<Image>();
            buy->GetGameObject().AddComponent<Button>();
            for (int g = 0; g < 5; ++g) {
                // Each gem takes a tenth of the width and touches the next one: g = 3 spans 0.3 to
                // 0.4.
                RectTransform* gem =
                    Element(scene, "Gem", item->transform(), {0.1f * static_cast<float>(g), 0.2f},
                            {0.1f * static_cast<float>(g + 1), 0.8f}, {});
                gem->GetGameObject().AddComponent<Image>();
            }
        }
    }
    return canvas;
}

void Ui_WalkShopInterface(benchmark::State& state) {
    SceneHarness h;
    Canvas* canvas = BuildShopInterface(h.GetScene());
    int elements = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counter reports the elements of one walk and not a total
        // that grows with the iterations.
        elements = 0;
        CanvasWalker::Walk(*canvas, [&](const UiNode& node) {
            // Keeps the compiler from dropping the rectangle as unused, since the callback
            // otherwise only counts.
            benchmark::DoNotOptimize(node.screenRect);
            ++elements;
            return true;
        });
    }
    state.counters["elements"] = elements;
}
BENCHMARK(Ui_WalkShopInterface)->Unit(benchmark::kMicrosecond);

void Ui_RaycastShopInterface(benchmark::State& state) {
    SceneHarness h;
    BuildShopInterface(h.GetScene());
    for (auto _ : state) {
        // The raycaster gets the scene and not a canvas, so finding the canvas is part of the
        // time. The point is fixed, so each pass repeats the same test.
        UiHit hit = UiRaycaster::Raycast(h.GetScene(), {1000, 1500});
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(Ui_RaycastShopInterface)->Unit(benchmark::kMicrosecond);

// Calls the brain directly instead of stepping the scene, so the figure holds the brain's own work
// plus one small move of the player.
void Camera_BrainBlendFrame(benchmark::State& state) {
    SceneHarness h(0.02f);
    CameraBrain* brain = h.GetScene().AddSystem<CameraBrain>();
    GameObject* main = h.GetScene().CreateGameObject("Main Camera");
    main->SetTag(Camera::kMainCameraTag);
    main->AddComponent<Camera>();
    GameObject* player = h.GetScene().CreateGameObject("Player");
    GameObject* building = h.GetScene().CreateGameObject("Building");
    // This camera's priority is never set, so it keeps its default; the switching below changes
    // only the priority of `focus`.
    VirtualCamera* follow = h.GetScene().CreateGameObject("Follow")->AddComponent<VirtualCamera>();
    follow->SetFollow(player->transform());
    VirtualCamera* focus = h.GetScene().CreateGameObject("Focus")->AddComponent<VirtualCamera>();
    focus->SetFollow(building->transform());
    focus->SetLookAt(building->transform());
    bool toFocus = true;
    int frames = 0;
    for (auto _ : state) {
        // Switch every 30 frames, so that most frames blend.
        if (++frames % 30 == 0) {
            // The first switch, at frame 30, raises `focus` to 20; frame 60 drops it to 0, frame
            // 90 raises it again. At 0.02 s a frame, that is a switch every 0.6 s.
            focus->SetPriority(toFocus ? 20 : 0);
            toFocus = !toFocus;
        }
        // Moves the followed target a little each frame, so the follow camera does not work from a
        // target at rest.
        player->GetTransform().Translate({0.01f, 0, 0});
        brain->LateUpdate(h.GetScene(), 0.02f);
    }
}
BENCHMARK(Camera_BrainBlendFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
