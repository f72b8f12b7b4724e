/*
 * Builds small physics scenes, steps them and records what the objects are told as lines of text.
 * The box and ball helpers put a listener on each object they create, and all these listeners
 * write to the scene's one journal. Stepping advances the journal's counter together with the
 * simulation, so each line carries the step it was heard in. Tests then search the lines by
 * fragment, or compare them in order.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneHarness.h"

namespace physics_test {

using namespace engine;

// One line per notification: "<step> <receiver>.<tag> <kind> <other object>".
struct Journal {
    int step = 0;
    std::vector<std::string> lines;

    // Matches anywhere in a line and keeps the order of arrival. A short fragment can therefore
    // hit more than intended: "3 " also matches step 13, or an object whose name ends in 3.
    std::vector<std::string> Matching(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }
    int Count(const std::string& fragment) const { return static_cast<int>(Matching(fragment).size()); }
};

// Notes every trigger and collision notification it receives.
class Listener : public Component {
public:
    Listener(Journal* journal, std::string tag = "L") : journal_(journal), tag_(std::move(tag)) {}

    // Both values are written on collision enter only and stay after the exit. A null body means
    // either no enter yet or a collider without a Rigidbody, so check the journal as well.
    Vector3 lastRelativeVelocity{};
    Rigidbody* lastOtherBody = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(Collision& c) override {
        lastRelativeVelocity = c.RelativeVelocity();
        lastOtherBody = c.rigidbody();
        Note("CollisionEnter", c.GetCollider());
    }
    void OnCollisionExit(Collision& c) override { Note("CollisionExit", c.GetCollider()); }

private:
    void Note(const char* kind, Collider& other) {
        journal_->lines.push_back(std::to_string(journal_->step) + " " + GetGameObject().Name() + "." + tag_ +
                                  " " + kind + " " + other.GetGameObject().Name());
    }
    Journal* journal_;
    std::string tag_;
};

// A scene stepped one physics step (0.02 s) per frame, with helpers that build bodies and zones.
class PhysicsScene {
public:
    PhysicsScene() : harness(0.02f) {}

    Scene& GetScene() { return harness.GetScene(); }
    PhysicsWorld& World() { return PhysicsWorld::Of(GetScene()); }

    // The counter goes up before the step runs, so the first step's lines start with "1 ". Calling
    // the harness directly leaves the number unchanged.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            ++journal.step;
            harness.Step();
        }
    }

    // No Rigidbody is added, so the box is static. The size is the full extent: 1 along x reaches
    // 0.5 to each side.
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, bool trigger) {
        GameObject* o = GetScene().CreateGameObject(name);
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        o->AddComponent<Listener>(&journal);
        return o;
    }

    // A dynamic (or kinematic) body with a circle of `radius`.
    GameObject* Ball(const std::string& name, Vector3 position, float radius, Vector3 velocity = {},
                     bool kinematic = false, bool trigger = false) {
        GameObject* o = GetScene().CreateGameObject(name);
        o->GetTransform().SetPosition(position);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetKinematic(kinematic);
        // Contacts cannot turn the ball; a test about turning has to lift this first.
        rb->SetFreezeRotation(true);
        rb->SetVelocity(velocity);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetTrigger(trigger);
        o->AddComponent<Listener>(&journal);
        return o;
    }

    SceneHarness harness;
    Journal journal;
};

}  // namespace physics_test
