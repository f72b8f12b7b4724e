#pragma once

namespace magicshop {

// Something that can be converted: its key (Matcher) names the recipe that applies to it.
template <typename TMatcher>
class IConvertible {
public:
    virtual ~IConvertible() = default;
    virtual TMatcher Matcher() const = 0;
};

}  // namespace magicshop
