/*
 * Checks the tweens that drive transforms and images: moves, rotations, scales, jumps, fades and
 * colours. Each test places objects in the fixture's scene, starts tweens through the factory
 * functions and steps quarter-second or finer frames, comparing the state on the way and at the
 * end. Values a tween writes directly are mostly compared exactly, while those that pass through a
 * parent or a rotation get a tolerance. The last tests cover links to an object and killing by
 * target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "engine/ui/Image.h"

using namespace engine;
using ::testing::ElementsAre;
using tweentest::Probe;
using tweentest::TweenFixture;

namespace {

class TransformTweens : public TweenFixture {};

// For values that come out of parent or rotation arithmetic, where float rounding rules out exact
// equality. A failure prints the whole vector, not only the component that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

}  // namespace

TEST_F(TransformTweens, MoveIsInTheWorldAndMoveLocalUnderTheParent) {
    Transform& parent = NewTransform("Parent");
    parent.SetPosition({10, 0, 0});
    Transform& world = NewTransform("World");
    Transform& local = NewTransform("Local");
    world.SetParent(&parent);
    local.SetParent(&parent);
    // Set after parenting, so both children begin at the parent's origin whatever SetParent did to
    // their local position.
    world.SetLocalPosition({0, 0, 0});
    local.SetLocalPosition({0, 0, 0});
    Tweens::Move(world, {14, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Tweens::MoveLocal(local, {4, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Frames(2);
    // The targets name the same point, 14 in the world and 4 under a parent at 10. Halfway, the
    // world move stands at (10 + 14) / 2 = 12 and the local one at 10 + 2 = 12.
    ExpectNear(world.Position(), {12, 0, 0});
    ExpectNear(local.Position(), {12, 0, 0});
    Frames(2);
    EXPECT_EQ(local.LocalPosition(), (Vector3{4, 0, 0}));
    ExpectNear(world.LocalPosition(), {4, 0, 0});
}

TEST_F(TransformTweens, SingleAxisMovesLeaveTheOtherAxesFree) {
    Transform& t = NewTransform();
    t.SetPosition({1, 2, 3});
    auto move = Tweens::MoveY(t, 6, 1.0f)->SetEase(Ease::Linear);
    // The transform has no parent, so local and world axes agree and both tweens act on the same
    // position, each writing one axis.
    Tweens::MoveLocalX(t, 5, 1.0f)->SetEase(Ease::Linear);
    EXPECT_EQ(move->GetAxisConstraint(), AxisConstraint::Y);
    Step();
    // Done between frames. A tween that wrote the whole vector from its start value would put z
    // back to 3.
    t.SetPosition({t.Position().x, t.Position().y, 9});  // z moved by someone else
    Frames(3);
    EXPECT_EQ(t.Position(), (Vector3{5, 6, 9}));
}

TEST_F(TransformTweens, RotateTakesTheShortestWay) {
    Transform& t = NewTransform();
    Tweens::Rotate(t, Vector3{0, 270, 0}, 1.0f)->SetEase(Ease::Linear);  // 90 degrees the other way
    Frames(2);
    // A yaw of 270 degrees is the same orientation as -90, so halfway along the short arc is -45;
    // the long way round would stand at 135.
    EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Euler(0, -45, 0)), 0.0f, 0.05f);
    Frames(2);
    EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweens, RotateLocalRelativeTurnsFromTheStartRotation) {
    Transform& parent = NewTransform("Parent");
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    Transform& t = NewTransform();
    t.SetParent(&parent, false);
    t.SetLocalRotation(Quaternion::Euler(0, 10, 0));
    // The 30 degrees are added to the starting 10, so the turn ends at 40 and passes 25 halfway.
    // The parent's 90 degrees come on top in the world, giving 130.
    Tweens::RotateLocal(t, Vector3{0, 30, 0}, 1.0f)->SetRelative()->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(0, 25, 0)), 0.0f, 0.05f);
    Frames(2);
    EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(0, 40, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Euler(0, 130, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweens, LookAtTurnsTowardsThePointSeenFromTheStart) {
    Transform& t = NewTransform();
    t.SetPosition({0, 0, 0});
    Tweens::LookAt(t, {5, 0, 0}, 0.5f);
    // Two frames are the whole 0.5 s, so the default ease has no influence on the result.
    Frames(2);
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformTweens, ScaleUniformAndPerAxis) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    Tweens::Scale(a, 3.0f, 1.0f)->SetEase(Ease::Linear);
    Tweens::Scale(b, Vector3{1, 2, 0}, 1.0f)->SetEase(Ease::Linear);
    // Both start at scale 1: halfway to 3 is 2, and halfway to (1, 2, 0) is (1, 1.5, 0.5).
    Frames(2);
    EXPECT_EQ(a.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(b.LocalScale(), (Vector3{1, 1.5f, 0.5f}));
}

TEST_F(TransformTweens, TweensOfADestroyedTransformDieWithoutCompleting) {
    GameObject* object = scene().CreateGameObject("Item");
    Probe p;
    auto t = Tweens::Move(object->GetTransform(), {4, 0, 0}, 1.0f)
                 ->OnComplete(p.Record("complete"))
                 ->OnKill(p.Record("kill"));
    // The transform itself is the target, which ties the tween's life to it without a SetLink
    // call.
    EXPECT_EQ(t->Target(), object->transform());
    Step();
    scene().Destroy(object);
    // The tween is checked after a further frame, in which the manager finds its target gone and
    // kills it; the end position is never applied.
    Step();
    EXPECT_FALSE(t->IsActive());
    EXPECT_THAT(p.events, ElementsAre("kill"));
}

// ---- Jumps ---------------------------------------------------------------------------------------

TEST_F(TransformTweens, JumpHopsAboveTheStraightLineAndEndsExactlyAtTheEnd) {
    Transform& t = NewTransform();
    t.SetPosition({0, 0, 0});
    const Vector3 end{4, 2, 8};
    // Two hops of height 1 over 1 s, checked every 1/16 s.
    auto jump = Tweens::Jump(t, end, 1.0f, 2, 1.0f);
    for (int frame = 1; frame <= 16; ++frame) {
        // A sixteenth of a second is exact in binary, so the frames add up to exactly 1 s with no
        // rounding drift.
        manager().Update(1.0f / 16, 1.0f / 16);
        float s = frame / 16.0f;
        float u = std::fmod(s * 2, 1.0f);  // fraction within the hop
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(t.Position().x, 4 * s) << "x is linear over the whole jump";
        EXPECT_FLOAT_EQ(t.Position().z, 8 * s) << "z is linear over the whole jump";
        if (frame < 16) {
            // The straight line rises 2 * s and the hop adds a parabola that is 0 at both ends and
            // 1 at u = 0.5. At frame 4, s is 0.25 and u is 0.5, so y is 0.5 + 1 = 1.5; at frame 8
            // the hop is over and y is 1.
            EXPECT_NEAR(t.Position().y, 2 * s + 4 * u * (1 - u), 1e-5f);
        }
    }
    EXPECT_EQ(t.Position(), end) << "exact end point";
    EXPECT_FALSE(jump->IsActive());
}

TEST_F(TransformTweens, JumpPeaksAtTheMiddleOfEachHopAndTouchesTheLineBetweenHops) {
    Transform& t = NewTransform();
    t.SetPosition({0, 1, 0});
    Tweens::Jump(t, {0, 1, 6}, 2.0f, 3, 1.5f);  // hops of 0.5 s, 0.25 s frames
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        Step();
        heights.push_back(t.Position().y);
    }
    // Frames fall in turn on the middle and the end of a hop: base 1 plus height 2, then the base
    // again.
    EXPECT_THAT(heights, ElementsAre(3, 1, 3, 1, 3, 1));
}

TEST_F(TransformTweens, JumpRisesOutQuadraticallyAndFallsInQuadratically) {
    Transform& t = NewTransform();
    // The target is the starting point, so y holds the arc alone.
    Tweens::Jump(t, {0, 0, 0}, 1.0f, 1, 1.0f);
    std::vector<float> y;
    // Seven frames of 0.125 s stop one short of the end and land on u = 0.125 to 0.875, with the
    // peak at index 3.
    for (int i = 0; i < 7; ++i) {
        manager().Update(0.125f, 0.125f);
        y.push_back(t.Position().y);
    }
    // Rising: out-quadratic of 2u; falling: the mirror image (in-quadratic down).
    EXPECT_FLOAT_EQ(y[0], EvaluateEase(Ease::OutQuad, 0.25f));
    EXPECT_FLOAT_EQ(y[1], EvaluateEase(Ease::OutQuad, 0.5f));
    EXPECT_FLOAT_EQ(y[3], 1.0f);
    // Heights mirror around the peak: u = 0.375 and u = 0.625 both give 4 * 0.375 * 0.625 =
    // 0.9375.
    EXPECT_FLOAT_EQ(y[4], y[2]);
    EXPECT_FLOAT_EQ(y[6], y[0]);
    EXPECT_FLOAT_EQ(1 - y[5], EvaluateEase(Ease::InQuad, 0.5f));
}

TEST_F(TransformTweens, JumpWithNoHopsMakesOneAndSnappingRoundsThePath) {
    Transform& t = NewTransform();
    Tweens::Jump(t, {3, 0, 0}, 2.0f, 0, 1.0f, true);
    Step();
    EXPECT_EQ(t.Position(), (Vector3{1, 2, 0})) << "(0.75, 1.5, 0) rounded; one hop peaks at 0.5";
    Step();
    // Here x is 1.5 before rounding and y is at the peak of 2.
    EXPECT_EQ(t.Position(), (Vector3{2, 2, 0}));
    Frames(2);
    EXPECT_EQ(t.Position(), (Vector3{3, 0, 0}));
}

TEST_F(TransformTweens, JumpLocalMovesUnderTheParent) {
    Transform& parent = NewTransform("Parent");
    parent.SetPosition({100, 0, 0});
    Transform& t = NewTransform();
    t.SetParent(&parent, false);
    Tweens::JumpLocal(t, {2, 0, 0}, 1.0f, 1, 1.0f);
    Frames(2);
    // Halfway, x is 1 and the single hop is at its height of 1; the parent's offset of 100 must
    // not appear in local coordinates.
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 1, 0}));
    Frames(2);
    EXPECT_EQ(t.LocalPosition(), (Vector3{2, 0, 0}));
    ExpectNear(t.Position(), {102, 0, 0});
}

// The moving-target jump the resource kit builds from these pieces: a relative, y-only,
// out-quadratic yoyo hop joined into a sequence, with x and z placed from the hop's elapsed
// fraction of all loops on every update.
TEST_F(TransformTweens, AMovingTargetJumpCanBeBuiltFromValueTweensAndASequence) {
    Transform& item = NewTransform("Item");
    Transform& slot = NewTransform("Slot");
    item.SetPosition({0, 0, 0});
    slot.SetPosition({4, 1, 0});
    const Vector3 start = item.Position();
    Transform* it = &item;
    // Two loops of 0.5 s make a 1 s hop, up and back down. The axis constraint matters because the
    // update action places x and z itself.
    auto hop = Tweens::To([it] { return it->Position(); }, [it](Vector3 p) { it->SetPosition(p); },
                          Vector3{0, 1, 0}, 0.5f)
                   ->SetAxisConstraint(AxisConstraint::Y)
                   ->SetEase(Ease::OutQuad)
                   ->SetRelative()
                   ->SetLoops(2, LoopType::Yoyo);
    // A negative value means not measured yet. The slot lies above the start, so the first update
    // replaces it with 1 and later ones keep it.
    float offsetY = -1;
    // The action is stored in the hop, so a shared handle inside it would make the hop own itself;
    // a weak one avoids that cycle.
    std::weak_ptr<Tweener> weakHop = hop;
    hop->OnUpdate([&, it, weakHop] {
        auto self = weakHop.lock();
        Vector3 end = slot.Position();
        if (offsetY < 0) offsetY = end.y - start.y;
        float t = self->ElapsedPercentage();
        // Read after the hop has written its y for this frame. That y does not include the offset
        // added last time, so adding it again below does not pile up.
        Vector3 p = it->Position();
        it->SetPosition({start.x + (end.x - start.x) * t,
                         p.y + Tweens::EasedValue(0, offsetY, t, Ease::OutQuad),
                         start.z + (end.z - start.z) * t});
    });
    Probe p;
    auto jump = Tweens::Sequence()->Join(hop)->SetEase(Ease::Linear)->OnComplete(p.Record("landed"));
    Step();
    // The action reads the slot anew on every update, so z bends towards the new place without
    // restarting the jump.
    slot.SetPosition({4, 1, 2});  // the carrier walks on
    Frames(3);
    EXPECT_EQ(item.Position(), slot.Position()) << "met exactly at the end, x and z following the slot";
    EXPECT_THAT(p.events, ElementsAre("landed"));
    EXPECT_FALSE(hop->IsActive()) << "the hop dies with its sequence";
}

// ---- Images --------------------------------------------------------------------------------------

TEST_F(TransformTweens, FadeChangesTheAlphaOnlyAndColourTheWholeColour) {
    Image* a = scene().CreateGameObject("Hand")->AddComponent<Image>();
    Image* b = scene().CreateGameObject("Bar")->AddComponent<Image>();
    a->color = Color{0.2f, 0.4f, 0.6f, 0};
    b->color = Color::Black();
    auto fade = Tweens::Fade(*a, 1, 1.0f)->SetEase(Ease::Linear);
    Tweens::Color(*b, Color{1, 1, 1, 0}, 1.0f)->SetEase(Ease::Linear);
    EXPECT_EQ(fade->Target(), a);
    Frames(2);
    // Red, green and blue must come through bit for bit, since the fade touches alpha alone.
    EXPECT_EQ(a->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(a->Alpha(), 0.5f);
    // Black is opaque, so alpha falls from 1 to 0 while the other channels rise from 0 to 1.
    EXPECT_EQ(b->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    Frames(2);
    EXPECT_EQ(a->Alpha(), 1.0f);
    EXPECT_EQ(b->color, (Color{1, 1, 1, 0}));
}

TEST_F(TransformTweens, ZeroLengthFadeLinkedToItsObjectAppliesInTheNextTweenUpdate) {
    GameObject* hand = scene().CreateGameObject("Hand");
    Image* image = hand->AddComponent<Image>();
    Tweens::Fade(*image, 0, 0)->SetLink(hand);
    // Even a tween of no length waits for the tween update; nothing is written when it is created.
    EXPECT_EQ(image->Alpha(), 1.0f);
    Step();
    EXPECT_EQ(image->Alpha(), 0.0f);
}

TEST_F(TransformTweens, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    Tweens::Move(a, {1, 0, 0}, 1.0f);
    Tweens::Scale(a, 2.0f, 1.0f);
    auto other = Tweens::Move(b, {1, 0, 0}, 1.0f);
    // No frame has run yet, so completing has to start both tweens first and then place them at
    // their ends. The result counts the tweens killed.
    EXPECT_EQ(Tweens::Kill(&a, true), 2);
    EXPECT_EQ(a.Position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(a.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(other->IsActive());
    EXPECT_EQ(manager().ActiveCount(), 1u);
}
