#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/serialization/JsonText.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {
// A transform's fields as a record of their own, as a scene file reads them.
struct TransformFields : Serializable {
    explicit TransformFields(Transform& t) : transform(t) {}
    void Fields(FieldVisitor& v) override { transform.Fields(v); }
    Transform& transform;
};
}  // namespace

// The physics trusts a root transform whose version it has seen to be where it was: every way of
// changing a transform must move the version on, and reading it must not.
TEST(Transform, VersionMovesOnWithEveryChangeAndOnlyThen) {
    SceneHarness h;
    Scene& s = h.GetScene();
    Transform& parent = s.CreateGameObject("p")->GetTransform();
    parent.SetPosition({4, 0, 0});
    Transform& t = s.CreateGameObject("t")->GetTransform();
    TransformFields fields(t);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"SetLocalPosition", [&] { t.SetLocalPosition({1, 0, 0}); }},
        {"SetPosition", [&] { t.SetPosition({2, 0, 0}); }},
        {"Translate", [&] { t.Translate({0, 0, 1}); }},
        {"SetLocalRotation", [&] { t.SetLocalRotation(Quaternion::Euler(0, 10, 0)); }},
        {"SetRotation", [&] { t.SetRotation(Quaternion::Euler(0, 20, 0)); }},
        {"SetLocalEulerAngles", [&] { t.SetLocalEulerAngles({0, 30, 0}); }},
        {"Rotate", [&] { t.Rotate({0, 5, 0}); }},
        {"LookAt", [&] { t.LookAt(Vector3{9, 0, 9}); }},
        {"SetLocalScale", [&] { t.SetLocalScale({2, 2, 2}); }},
        {"SetParent keeping the world pose", [&] { t.SetParent(&parent); }},
        {"SetParent to none, keeping the local pose", [&] { t.SetParent(nullptr, false); }},
        {"reading saved fields", [&] { ASSERT_TRUE(JsonText::Read(R"({"position":{"x":3,"y":0,"z":0}})", fields)); }},
    };
    for (const auto& [name, change] : changes) {
        const auto before = t.Version();
        (void)t.Position();
        (void)t.Rotation();
        (void)t.LossyScale();
        (void)JsonText::Write(fields);
        EXPECT_EQ(t.Version(), before) << "reading before " << name;
        change();
        EXPECT_NE(t.Version(), before) << name;
    }
}
