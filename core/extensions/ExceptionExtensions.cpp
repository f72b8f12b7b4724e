/*
 * Joins a failure's message, stack trace and source into one text and logs it as a single warning.
 */
#include "core/extensions/ExceptionExtensions.h"

#include <string>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Object.h"

namespace magicshop {

void ExceptionExtensions::Debug(const std::exception& exception) {
    // typeid looks through the base reference: a std::runtime_error is reported under its own
    // type.
    Debug(exception.what(), {}, engine::ReadableTypeName(typeid(exception)));
}

void ExceptionExtensions::Debug(std::string_view message, std::string_view stackTrace,
                                std::string_view source) {
    std::string text;
    // The 3 is for the line breaks.
    text.reserve(message.size() + stackTrace.size() + source.size() + 3);
    text.append(message).append("\n");
    text.append(stackTrace).append("\n");
    text.append(source).append("\n");
    engine::Log::Warning(text);
}

}  // namespace magicshop
