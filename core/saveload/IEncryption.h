#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace magicshop {

// A text encoding applied to a record's text before it is stored.
class IEncryption {
public:
    virtual ~IEncryption() = default;
    virtual std::string Encode(std::string_view text) = 0;
    // Every element encoded, in order.
    virtual std::vector<std::string> Encode(const std::vector<std::string>& texts);
    // False, with a logged warning and an empty output, when `input` is not an encoded text.
    virtual bool Decode(std::string_view input, std::string& output) = 0;
    // The same without a message: false with the reason in `problem`, for callers that report
    // the whole failure themselves. By default a failed Decode, whose warning names the reason.
    virtual bool TryDecode(std::string_view input, std::string& output, std::string& problem);
    // Every element decoded; when one fails the output is empty and the result false.
    virtual bool Decode(const std::vector<std::string>& input, std::vector<std::string>& output);
};

}  // namespace magicshop
