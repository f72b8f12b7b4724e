// The physics world answers Box2D's shape overlap test itself for circles and polygons; its
// answers must be the library's own (its general distance routine), or triggers would report
// enters and exits at other moments than the simulation's.
#include <gtest/gtest.h>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>

namespace {

// The library's own answer, and how far the pair is from the edge of overlapping.
bool ReferenceOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb, float& margin) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    margin = std::fabs(output.distance - a.m_radius - b.m_radius);
    return output.distance < a.m_radius + b.m_radius + 10.0f * b2_epsilon;
}

}  // namespace

TEST(ShapeOverlap, CirclesAndBoxesAgreeWithTheLibrarysDistanceRoutine) {
    b2PolygonShape box;
    box.SetAsBox(1.0f, 0.5f, b2Vec2(0.2f, -0.1f), 0.3f);  // off-centre and turned in its body
    b2PolygonShape square;
    square.SetAsBox(0.4f, 0.4f);
    b2CircleShape circle;
    circle.m_radius = 0.3f;
    circle.m_p.Set(0.05f, 0);
    b2CircleShape other;
    other.m_radius = 0.45f;
    const b2Transform boxAt(b2Vec2(1, 2), b2Rot(0.7f));
    int overlapping = 0, apart = 0, checked = 0;
    // Circles swept over a grid around the box, its corners and edges included, and inside it.
    for (int i = -30; i <= 30; ++i) {
        for (int j = -30; j <= 30; ++j) {
            const b2Transform circleAt(b2Vec2(1 + 0.07f * static_cast<float>(i), 2 + 0.07f * static_cast<float>(j)),
                                       b2Rot(0.1f * static_cast<float>(i)));
            struct Pair {
                const b2Shape* a;
                b2Transform xa;
                const b2Shape* b;
                b2Transform xb;
            };
            const Pair pairs[] = {
                {&circle, circleAt, &box, boxAt},      // circle first
                {&box, boxAt, &circle, circleAt},      // polygon first
                {&other, circleAt, &circle, boxAt},    // two circles
                {&square, circleAt, &box, boxAt},      // two polygons: the library's routine itself
            };
            for (const Pair& p : pairs) {
                float margin = 0;
                const bool expected = ReferenceOverlap(*p.a, p.xa, *p.b, p.xb, margin);
                if (margin < 1e-4f) continue;  // on the edge, where float rounding decides
                ++checked;
                (expected ? overlapping : apart)++;
                ASSERT_EQ(b2TestOverlap(p.a, 0, p.b, 0, p.xa, p.xb), expected)
                    << "shapes " << p.a->GetType() << " and " << p.b->GetType() << " at grid " << i << "," << j;
            }
        }
    }
    // The sweep has to cover both answers in earnest.
    EXPECT_GT(overlapping, 1000);
    EXPECT_GT(apart, 1000);
    EXPECT_GT(checked, 14000);
}
