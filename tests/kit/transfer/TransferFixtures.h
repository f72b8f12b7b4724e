/*
 * Supplies a hand-stepped scene and scripted partners for transfers. A test sets the partners'
 * public fields, steps the harness, and reads the recorded items and times, which come from the
 * scene clock and so can be compared with the steps taken. The partners keep a reference to the
 * scene and must not outlive it.
 */
#pragma once
// Scenes for the transfer helpers' tests: loose items, an owner with a container component and a
// moving anchor, and partners that record when they were asked.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/EngineRegistration.h"
#include "engine/testing/SceneHarness.h"
#include "kit/resources/PaymentConfig.h"
#include "kit/resources/Resource.h"
#include "kit/resources/ResourcesRegistration.h"
#include "kit/zones/IReceiver.h"
#include "kit/zones/ISender.h"

namespace magicshop::transfer_test {

// A component that hosts the routines.
class Host : public engine::Component {};

// A sender with a stack of items; notes the scene time of every item it gives.
class FakeSender : public ISender<IBaseResource> {
public:
    explicit FakeSender(engine::Scene& scene) : scene_(scene) {}
    engine::Event<>& SentCallback() override { return sent_; }
    bool HasObject() const override { return !items.empty(); }
    // Clears the target first, so a failed pop never leaves an earlier item in it. Items leave
    // from the back, the last one added going first, and only successful pops get a time.
    bool TryPop(engine::Ref<IBaseResource>& target) override {
        target.Reset();
        if (items.empty()) return false;
        target = items.back();
        items.pop_back();
        popTimes.push_back(scene_.GetTime().time);
        return true;
    }
    std::vector<engine::Ref<IBaseResource>> items;
    std::vector<double> popTimes;

private:
    engine::Scene& scene_;
    engine::Event<> sent_;
};

// A receiver of some kinds; `room` answers CanReceive, `accept` answers TryReceive.
class FakeReceiver : public IReceiver<IBaseResource, ResourceType> {
public:
    FakeReceiver(engine::Scene& scene, std::vector<ResourceType> kinds)
        : types(std::make_shared<std::vector<ResourceType>>(std::move(kinds))), scene_(scene) {}
    engine::Event<>& ReceivedCallback() override { return received_; }
    // Counts the questions whatever the answer, which lets a test count passes that sent nothing.
    // The contract makes this method const, hence the mutable counter.
    bool CanReceive() const override {
        ++roomQuestions;
        return room;
    }
    // Hands out the receiver's own list, so a caller that edited it would change what the receiver
    // accepts.
    std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers() override { return types; }
    // Records before answering: `got` and `times` grow together and include refused items.
    bool TryReceive(const engine::Ref<IBaseResource>& target) override {
        got.push_back(target);
        times.push_back(scene_.GetTime().time);
        return accept;
    }
    std::shared_ptr<std::vector<ResourceType>> types;
    bool room = true;
    bool accept = true;
    mutable int roomQuestions = 0;
    std::vector<engine::Ref<IBaseResource>> got;
    std::vector<double> times;

private:
    engine::Scene& scene_;
    engine::Event<> received_;
};

// Times are in seconds. With 0.5, 0.05 and 0.2 the waits start at 0.5 and shorten by 0.05 at a
// time, with 0.2 as the minimum. Each call makes a new config, so tests cannot affect each other
// through it.
inline std::shared_ptr<PaymentConfig> Cadence(float defaultCooldown, float step, float minCooldown,
                                              float jump = 0.1f) {
    auto config = std::make_shared<PaymentConfig>();
    config->defaultCooldownTime = defaultCooldown;
    config->stepProgression = step;
    config->minCooldownTime = minCooldown;
    config->resourceJumpDuration = jump;
    return config;
}

class TransferScene {
public:
    // The types are registered before the first component is added. The anchor is a child of the
    // owner and stands away from the items' default position, which gives a flight some distance
    // to cover.
    explicit TransferScene(float frameDelta = 0.01f) : harness(frameDelta) {
        engine::RegisterEngineComponents();
        RegisterResourceTypes();
        owner = GetScene().CreateGameObject("Owner");
        host = owner->AddComponent<Host>();
        anchor = GetScene().CreateGameObject("Anchor", owner->transform())->transform();
        anchor->SetPosition({2, 1, 0});
    }

    engine::Scene& GetScene() { return harness.GetScene(); }
    double Now() { return GetScene().GetTime().time; }

    // The kind serves as both the object's name and its resource type. The item is not put in any
    // list; the test decides who owns it.
    Resource* Item(const std::string& kind = "Potion", engine::Vector3 position = {0, 0, -3}) {
        engine::GameObject* object = GetScene().CreateGameObject(kind);
        object->GetTransform().SetPosition(position);
        Resource* item = object->AddComponent<Resource>();
        item->type = ResourceType(kind);
        return item;
    }

    // Declared first and so destroyed last: the lists below let go of their items while the scene
    // still exists. The raw pointers refer to objects that belong to this scene.
    engine::SceneHarness harness;
    engine::GameObject* owner = nullptr;
    Host* host = nullptr;
    engine::Transform* anchor = nullptr;
    std::shared_ptr<ResourceList> items = std::make_shared<ResourceList>();
    std::shared_ptr<ResourceList> flying = std::make_shared<ResourceList>();
};

}  // namespace magicshop::transfer_test
