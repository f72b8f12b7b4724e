#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

namespace tweentest {

// A value a tween can read and write, and the list of what happened, in order.
struct Probe {
    float value = 0;
    engine::Vector3 vector{};
    std::vector<std::string> events;

    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) { value = v; };
    }
    std::function<engine::Vector3()> GetVector() {
        return [this] { return vector; };
    }
    std::function<void(engine::Vector3)> SetVector() {
        return [this](engine::Vector3 v) { vector = v; };
    }
    std::function<void()> Record(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name ? 1 : 0;
        return n;
    }
};

// A scene stepped with a fixed, exactly representable frame time (a quarter second unless said).
class TweenFixture : public ::testing::Test {
protected:
    explicit TweenFixture(float frame = 0.25f) : harness(frame) {}

    engine::Scene& scene() { return harness.GetScene(); }
    engine::TweenManager& manager() { return harness.GetScene().Tweens(); }
    void Step(float seconds = -1) { harness.Step(seconds); }
    void Frames(int n) { harness.StepFrames(n); }
    engine::Transform& NewTransform(const std::string& name = "Target") {
        return scene().CreateGameObject(name)->GetTransform();
    }
    // A linear float tween of probe.value from its value to `end` over `duration` seconds.
    std::shared_ptr<engine::Tweener> Linear(Probe& probe, float end, float duration) {
        return engine::Tweens::To(probe.Get(), probe.Set(), end, duration)->SetEase(engine::Ease::Linear);
    }

    engine::SceneHarness harness;
};

}  // namespace tweentest
