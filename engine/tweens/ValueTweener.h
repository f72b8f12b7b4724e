#pragma once
// Engine-internal: the value kinds behind the functions of Tweens.h. Game code uses Tweens.h.
#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tweens/Tweener.h"

namespace engine::tweening {

// Interpolation that returns exactly `a` at 0 and exactly `b` at 1, so that finished tweens land on
// their end values bit for bit.
inline float Lerp(float a, float b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return a + (b - a) * t;
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
// The rotation `q` applied `times` times, about the same axis.
Quaternion Power(Quaternion q, double times);

// What a tween needs of a value type: adding an offset (relative mode), the value at an eased
// fraction of a loop (with the change added once more for every earlier incremental loop), and
// snapping to whole numbers.
template <typename T>
struct ValueOps;

template <>
struct ValueOps<float> {
    static float Add(float a, float offset) { return a + offset; }
    static float At(float start, float end, std::int64_t loops, float t) {
        if (loops == 0) return Lerp(start, end, t);
        float change = end - start;
        return start + change * static_cast<float>(loops) + change * t;
    }
    static float Snap(float v) { return std::round(v); }
};

template <>
struct ValueOps<Vector3> {
    static Vector3 Add(Vector3 a, Vector3 offset) { return a + offset; }
    static Vector3 At(Vector3 s, Vector3 e, std::int64_t loops, float t) {
        return {ValueOps<float>::At(s.x, e.x, loops, t), ValueOps<float>::At(s.y, e.y, loops, t),
                ValueOps<float>::At(s.z, e.z, loops, t)};
    }
    static Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
};

template <>
struct ValueOps<Color> {
    static Color Add(Color a, Color offset) {
        return {a.r + offset.r, a.g + offset.g, a.b + offset.b, a.a + offset.a};
    }
    static Color At(Color s, Color e, std::int64_t loops, float t) {
        return {ValueOps<float>::At(s.r, e.r, loops, t), ValueOps<float>::At(s.g, e.g, loops, t),
                ValueOps<float>::At(s.b, e.b, loops, t), ValueOps<float>::At(s.a, e.a, loops, t)};
    }
    static Color Snap(Color c) { return c; }
};

// Rotations take the shortest way; a relative end rotation is turned in the start's own axes.
template <>
struct ValueOps<Quaternion> {
    static Quaternion Add(Quaternion a, Quaternion offset) { return (a * offset).Normalized(); }
    static Quaternion At(Quaternion s, Quaternion e, std::int64_t loops, float t) {
        if (loops == 0) return SlerpUnclamped(s, e, t);
        Quaternion step = s.Inverse() * e;
        Quaternion from = (s * Power(step, static_cast<double>(loops))).Normalized();
        return SlerpUnclamped(from, (from * step).Normalized(), t);
    }
    static Quaternion Snap(Quaternion q) { return q; }
};

// A value read through a getter and written through a setter.
template <typename T>
class ValueTweener final : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Computes the end value from the start value when the tween starts (looking at a point).
    using EndResolver = std::function<T(const T& start)>;

    ValueTweener(Getter getter, Setter setter, T endValue, float duration, Ease ease = kDefaultEase)
        : Tweener(duration, ease),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          endInput_(endValue) {}

    void SetEndResolver(EndResolver resolver) { resolver_ = std::move(resolver); }
    void SetTargetObject(Object* object, const void* target) { BindTargetObject(object, target); }

protected:
    void Startup() override {
        start_ = getter_ ? getter_() : T{};
        if (resolver_)
            end_ = resolver_(start_);
        else
            end_ = IsRelative() ? ValueOps<T>::Add(start_, endInput_) : endInput_;
    }

    void ApplyAt(std::int64_t loops, float eased) override {
        if (!setter_) return;
        T value = ValueOps<T>::At(start_, end_, loops, eased);
        if (IsSnapping()) value = ValueOps<T>::Snap(value);
        if constexpr (std::is_same_v<T, Vector3>) {
            AxisConstraint axis = GetAxisConstraint();
            if (axis != AxisConstraint::None && getter_) {
                int i = axis == AxisConstraint::X ? 0 : (axis == AxisConstraint::Y ? 1 : 2);
                Vector3 current = getter_();
                current[i] = value[i];
                value = current;
            }
        }
        setter_(value);
    }

    void ReleaseClosures() override {
        getter_ = nullptr;
        setter_ = nullptr;
        resolver_ = nullptr;
        Tweener::ReleaseClosures();
    }

private:
    Getter getter_;
    Setter setter_;
    EndResolver resolver_;
    T endInput_;
    T start_{};
    T end_{};
};

}  // namespace engine::tweening
