#pragma once
#include "core/saveload/IEncryption.h"

namespace magicshop {

// A plain text encoding without any key: the text's UTF-16 little-endian bytes (no byte-order
// mark), each written as two upper-case hexadecimal digits. "abc" becomes "610062006300".
// Texts are UTF-8 in memory; bytes that are not UTF-8 are encoded as U+FFFD.
class BinaryEncryption final : public IEncryption {
public:
    using IEncryption::Decode;
    using IEncryption::Encode;

    std::string Encode(std::string_view text) override;
    // Digits of either case. An odd number of digits or a pair that is not hexadecimal fails.
    // Well-formed digits always decode: a lone surrogate or a final odd byte becomes U+FFFD.
    bool Decode(std::string_view input, std::string& output) override;
    bool TryDecode(std::string_view input, std::string& output, std::string& problem) override;

    static constexpr const char* kOddLength =
        "The input is not a valid hex string as its length is not a multiple of 2.";
    static constexpr const char* kNotHex =
        "The input is not a valid hex string as it contains a non-hex character.";
};

}  // namespace magicshop
