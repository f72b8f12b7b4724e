/*
 * Passes texts through unchanged in both directions. Decode therefore succeeds for every input,
 * and damaged text is noticed no earlier than parsing.
 */
#pragma once
#include <string>
#include <string_view>

#include "core/saveload/IEncryption.h"

namespace magicshop {

// Leaves texts as they are.
class NoneEncryption final : public IEncryption {
public:
    using IEncryption::Decode;
    using IEncryption::Encode;
    std::string Encode(std::string_view text) override { return std::string(text); }
    bool Decode(std::string_view input, std::string& output) override {
        output.assign(input);
        return true;
    }
};

}  // namespace magicshop
