#pragma once
#include <exception>
#include <string_view>

namespace magicshop {

// How a layer reports a failure of the layer below it (file access, parsing, decoding): one
// warning holding the failure's message, its stack trace and its source, each followed by a line
// break.
struct ExceptionExtensions {
    // C++ exceptions carry no stack trace; the line stays empty (log subscribers still receive
    // the trace of the place that reports). The source is the exception's type.
    static void Debug(const std::exception& exception);
    // For failures reported without an exception: `source` names the part that failed.
    static void Debug(std::string_view message, std::string_view stackTrace, std::string_view source);
};

}  // namespace magicshop
