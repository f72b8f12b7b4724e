#pragma once
#include <cmath>
#include <string_view>

namespace engine {

// Where one layer of an animator stands: its current state and how far into it. A renderer reads
// this to pose a model procedurally; behaviours receive it with their notifications.
struct AnimatorStateInfo {
    // The state's name and its Animator::StringToHash; the name lives as long as the controller.
    std::string_view name;
    int nameHash = 0;
    // Clip lengths played since the state was entered: 1.5 is one and a half loops.
    float normalizedTime = 0;
    // Seconds of one pass through the clip at speed 1.
    float length = 1;
    // The speed the state plays at now: the state's speed × its speed parameter × the animator's.
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
    // Position inside the clip, in [0, 1]: the fractional part for a looping clip; a one-shot
    // clip holds its last pose.
    float Progress() const {
        if (!loop) return normalizedTime >= 1 ? 1.0f : (normalizedTime <= 0 ? 0.0f : normalizedTime);
        float fraction = normalizedTime - std::floor(normalizedTime);
        return fraction;
    }
};

}  // namespace engine
