/*
 * Checks the jump tweens that carry items: where they land, how high and how often they hop, and
 * what happens when an end is destroyed. A Flight holds the flier, the landing spot and a count of
 * completions, and Run steps the scene until the tween is over. Tests watch the path through a
 * callback after each frame, often collecting heights from which CountPeaks derives the hops. The
 * later tests cover the separate height tween and the item helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"
#include "kit/resources/Resource.h"
#include "kit/resources/TweenExtensions.h"

using namespace engine;
using namespace magicshop;

namespace {

// A flier and a landing spot in a scene stepped at 120 frames a second.
struct Flight {
    SceneHarness h{1.0f / 120.0f};
    Transform* flier = nullptr;
    Transform* spot = nullptr;
    int completions = 0;

    Flight(Vector3 from, Vector3 to) {
        flier = h.GetScene().CreateGameObject("Flier")->transform();
        flier->SetPosition(from);
        spot = h.GetScene().CreateGameObject("Spot")->transform();
        spot->SetPosition(to);
    }

    std::shared_ptr<Sequence> Jump(float power, int jumps, float duration) {
        auto s = TweenExtensions::DOJumpDynamic(*flier, *spot, power, jumps, duration);
        // Counts landings only: a jump cut short by the loss of its flier leaves this at 0.
        s->OnComplete([this] { ++completions; });
        return s;
    }

    // Steps until the tween is over (or `maxFrames`), calling `each` after every frame.
    void Run(const std::shared_ptr<Tween>& tween, const std::function<void()>& each = {},
             int maxFrames = 2000) {
        // The limit keeps a tween that never ends from hanging the test. The activity check comes
        // before the step, so the callback also runs after the frame in which the tween ends.
        for (int i = 0; i < maxFrames && tween->IsActive(); ++i) {
            h.Step();
            if (each) each();
        }
    }
};

// The heights of the flier after every frame, and how many hops they make.
int CountPeaks(const std::vector<float>& heights) {
    // A peak is higher than the sample before it and not lower than the one after. A flat top of
    // two equal samples counts once: in 0, 1, 1, 0 only the first 1 qualifies. The first and last
    // samples are never peaks.
    int peaks = 0;
    for (size_t i = 1; i + 1 < heights.size(); ++i)
        if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
    return peaks;
}

}  // namespace

TEST(DOJumpDynamic, MeetsAnEndThatMovesSidewaysExactlyWhenItLands) {
    Flight f({1, 0, -2}, {5, 0, 3});
    auto jump = f.Jump(1.0f, 1, 0.5f);
    float highest = 0;
    bool betweenEnds = true;
    f.Run(jump, [&] {
        highest = std::max(highest, f.flier->Position().y);
        float x = f.flier->Position().x;
        // The upper bound moves with the spot, so the flier may pass the original x = 5 but not
        // overtake its target.
        betweenEnds = betweenEnds && x >= 1 - 1e-4f && x <= f.spot->Position().x + 1e-4f;
        // Not moved after the landing frame, or the flier would appear to have missed by one move.
        if (jump->IsActive()) f.spot->Translate({0.04f, 0, 0.05f});  // the spot walks away
    });
    EXPECT_EQ(f.completions, 1);
    EXPECT_FLOAT_EQ(f.flier->Position().x, f.spot->Position().x);
    EXPECT_FLOAT_EQ(f.flier->Position().z, f.spot->Position().z);
    EXPECT_NEAR(f.flier->Position().y, 0, 1e-5f);
    EXPECT_GT(f.spot->Position().z, 3.5f) << "the spot did move";
    EXPECT_NEAR(highest, 1.0f, 0.02f);
    EXPECT_TRUE(betweenEnds);
}

TEST(DOJumpDynamic, TheHeightToGainIsFixedAtTheFirstUpdate) {
    Flight f({0, 0, 0}, {2, 1, 0});
    auto jump = f.Jump(1.0f, 1, 0.5f);
    // This step has to come before the spot rises, because it is what fixes the height.
    f.h.Step();  // the first update fixes the height to gain: 1
    f.spot->Translate({0, 2, 0});
    f.Run(jump);
    EXPECT_EQ(f.completions, 1);
    // The spot went from 1 to 3, but the flier gains the fixed 1 and lands at height 1.
    EXPECT_NEAR(f.flier->Position().y, f.spot->Position().y - 2, 1e-5f) << "missed by what the spot rose";
    EXPECT_FLOAT_EQ(f.flier->Position().x, 2);
}

TEST(DOJumpDynamic, ARelativeSequenceGainsTheEndHeightItself) {
    Flight f({0, 1, 0}, {2, 3, 0});
    auto jump = f.Jump(1.0f, 1, 0.5f);
    // Has to be set before the first update, when the height to gain is fixed.
    jump->SetRelative();
    f.Run(jump);
    // The spot's height 3 is added to the start height 1, giving 4. A jump that is not relative
    // would gain the difference of 2 and land at 3.
    EXPECT_NEAR(f.flier->Position().y, 4, 1e-5f);
}

TEST(DOJumpDynamic, MakesOneHopPerJumpAndAtLeastOne) {
    struct Case {
        int jumps;
        // Zero jumps are treated as one.
        int hops;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        Flight f({0, 0, 0}, {3, 0, 0});
        auto jump = f.Jump(2.0f, c.jumps, 0.6f);
        // The duration is that of the whole jump, so three hops take 0.2 s each.
        EXPECT_FLOAT_EQ(jump->Duration(), 0.6f);
        std::vector<float> heights{0};
        f.Run(jump, [&] { heights.push_back(f.flier->Position().y); });
        EXPECT_EQ(CountPeaks(heights), c.hops);
        // Frames only sample the arc, so the highest sample may lie a little off the true top.
        EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), 2.0f, 0.05f);
        EXPECT_NEAR(heights.back(), 0, 1e-5f);
    }
}

TEST(DOJumpDynamic, SnappingRoundsTheHeightsOfTheHop) {
    Flight f({0, 0, 0}, {3, 0, 0});
    auto jump = TweenExtensions::DOJumpDynamic(*f.flier, *f.spot, 2.0f, 1, 0.5f, true);
    bool whole = true;
    f.Run(jump, [&] {
        float y = f.flier->Position().y;
        // With a power of 2 and level ends, a snapped height can only be 0, 1 or 2.
        whole = whole && y == std::round(y);
    });
    EXPECT_TRUE(whole);
}

TEST(DOJumpDynamic, DiesWithTheFlierAndLandsWhereADestroyedEndWasLastSeen) {
    {
        Flight f({0, 0, 0}, {3, 0, 0});
        auto jump = f.Jump(1.0f, 1, 0.5f);
        f.h.StepFrames(10);
        f.h.GetScene().Destroy(&f.flier->GetGameObject());
        // 100 frames are well past the 60 that the jump would need, so a late completion would
        // show.
        f.h.StepFrames(100);
        EXPECT_FALSE(jump->IsActive());
        EXPECT_EQ(f.completions, 0);
    }
    {
        Flight f({0, 0, 0}, {3, 0, 0});
        auto jump = f.Jump(1.0f, 1, 0.5f);
        f.h.StepFrames(10);
        f.spot->SetPosition({4, 0, 1});
        // One frame lets the jump read the spot's new place before the spot is destroyed.
        f.h.Step();
        f.h.GetScene().Destroy(&f.spot->GetGameObject());
        f.Run(jump);
        EXPECT_EQ(f.completions, 1);
        EXPECT_FLOAT_EQ(f.flier->Position().x, 4);
        EXPECT_FLOAT_EQ(f.flier->Position().z, 1);
    }
}

TEST(CreateJumpYTweener, HopsTheWorldHeightAloneBackAndForth) {
    SceneHarness h{1.0f / 100.0f};
    Transform* t = h.GetScene().CreateGameObject("Hopper")->transform();
    t->SetPosition({1, 2, 3});
    auto hop = TweenExtensions::CreateJumpYTweener(*t, 1.5f, 2, 2.0f, false);
    // Two hops are four loops, up and down for each, and 2 s over four loops gives 0.5 s per loop.
    EXPECT_EQ(hop->Loops(), 4);
    EXPECT_FLOAT_EQ(hop->Duration(false), 0.5f);
    EXPECT_EQ(hop->GetLoopType(), LoopType::Yoyo);

    h.StepSeconds(0.5);
    // The end of the first loop is the top of the first hop: 2 + 1.5 = 3.5.
    EXPECT_NEAR(t->Position().y, 3.5f, 1e-3f);
    t->SetPosition({7, t->Position().y, 3});  // someone else moves it sideways meanwhile
    h.StepSeconds(0.25);
    // The tween writes the height alone, so the outside change of x survives the following frames.
    EXPECT_FLOAT_EQ(t->Position().x, 7);
    EXPECT_GT(t->Position().y, 2.5f);
    // Brings the total to 2.25 s, past the 2 s of the tween.
    h.StepSeconds(1.5);
    EXPECT_FALSE(hop->IsActive());
    EXPECT_NEAR(t->Position().y, 2, 1e-5f);
    EXPECT_FLOAT_EQ(t->Position().x, 7);
}

TEST(IResourceExtensions, ItemsJumpOneHopOfHeightOneToAPointOrAMovingTransform) {
    // The spot stands still here, so both helpers must give the same flight and landing point.
    for (bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "DynamicJumpTo" : "JumpTo");
        Flight f({0, 0, 0}, {2, 0, 1});
        Resource* item = f.flier->GetGameObject().AddComponent<Resource>();
        auto jump = dynamic ? IResourceExtensions::DynamicJumpTo(*item, *f.spot, 0.4f)
                            : IResourceExtensions::JumpTo(*item, f.spot->Position(), 0.4f);
        EXPECT_FLOAT_EQ(jump->Duration(), 0.4f);
        int landed = 0;
        jump->OnComplete([&] { ++landed; });
        // Starts with the ground height so that the first frame has a sample to rise from.
        std::vector<float> heights{0};
        f.Run(jump, [&] { heights.push_back(f.flier->Position().y); });
        EXPECT_EQ(landed, 1);
        EXPECT_EQ(CountPeaks(heights), 1);
        EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), 1.0f, 0.02f);
        EXPECT_NEAR((f.flier->Position() - Vector3{2, 0, 1}).Magnitude(), 0, 1e-5f);
    }
}

TEST(IResourceExtensions, AFlightEndsWithoutLandingWhenTheItemIsDestroyed) {
    Flight f({0, 0, 0}, {2, 0, 1});
    Resource* item = f.flier->GetGameObject().AddComponent<Resource>();
    auto jump = IResourceExtensions::JumpTo(*item, {2, 0, 1}, 0.4f);
    int landed = 0;
    jump->OnComplete([&] { ++landed; });
    // Five frames are about 0.04 s of a 0.4 s jump, so the item is destroyed in mid-flight.
    f.h.StepFrames(5);
    f.h.GetScene().Destroy(&f.flier->GetGameObject());
    f.h.StepFrames(100);
    EXPECT_FALSE(jump->IsActive());
    EXPECT_EQ(landed, 0);
}
