/*
 * Supplies the list forms and the default TryDecode on top of the two single-text functions that a
 * concrete encoding implements.
 */
#include "core/saveload/IEncryption.h"

namespace magicshop {

std::vector<std::string> IEncryption::Encode(const std::vector<std::string>& texts) {
    std::vector<std::string> encoded;
    encoded.reserve(texts.size());
    for (const std::string& text : texts) encoded.push_back(Encode(std::string_view(text)));
    return encoded;
}

bool IEncryption::TryDecode(std::string_view input, std::string& output, std::string& problem) {
    if (Decode(input, output)) return true;
    problem = "it cannot be decoded";
    return false;
}

// Input and output must be different vectors, because output is cleared first. Decoding goes to a
// local list, so no partial result escapes.
bool IEncryption::Decode(const std::vector<std::string>& input, std::vector<std::string>& output) {
    output.clear();
    std::vector<std::string> decoded(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        if (!Decode(std::string_view(input[i]), decoded[i])) return false;
    output = std::move(decoded);
    return true;
}

}  // namespace magicshop
