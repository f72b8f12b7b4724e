#pragma once
// Enumerations stored by name ("Cone", "Greater") instead of by number, so that hand-written scene
// and asset files read well and survive reordering of the enumerators.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

// Names the file being read in the messages of hand-checked fields (enumeration names, registered
// type names) while it lives: `Asset file "x": field "a.b": ...`. Readers of a file that check such
// fields open one around their Fields() call; without one, messages start with `Field "a.b"`.
class FieldMessageSource {
public:
    explicit FieldMessageSource(std::string source) : previous_(Current()) { Current() = std::move(source); }
    ~FieldMessageSource() { Current() = std::move(previous_); }
    FieldMessageSource(const FieldMessageSource&) = delete;
    FieldMessageSource& operator=(const FieldMessageSource&) = delete;

    // The message for a problem of the field at `path`.
    static std::string Message(const std::string& path, const std::string& problem) {
        const std::string& source = Current();
        if (source.empty()) return "Field \"" + path + "\": " + problem;
        return source + ", field \"" + path + "\": " + problem;
    }
    // `path` of the visitor's current place, followed by member `name`.
    static std::string PathOf(const FieldVisitor& v, std::string_view name) {
        std::string at = v.Path();
        if (!at.empty() && !name.empty()) at += '.';
        at += name;
        return at;
    }

private:
    static std::string& Current() {
        thread_local std::string source;
        return source;
    }
    std::string previous_;
};

template <typename E>
struct EnumName {
    E value;
    const char* name;
};

// Writes the name of `value`; reads a name back. A member that is missing leaves `value` as it is;
// an unknown name leaves it too and logs one error naming the field, the value and the choices.
template <typename E, size_t N>
void VisitEnumByName(FieldVisitor& v, std::string_view name, E& value, const EnumName<E> (&names)[N]) {
    std::string text;
    for (const EnumName<E>& entry : names)
        if (entry.value == value) text = entry.name;
    const std::string current = text;
    v.Field(name, text);
    if (!v.IsReading() || text == current) return;
    for (const EnumName<E>& entry : names) {
        if (text == entry.name) {
            value = entry.value;
            return;
        }
    }
    std::string choices;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) choices += i + 1 == N ? " or " : ", ";
        choices += names[i].name;
    }
    Log::Error(FieldMessageSource::Message(FieldMessageSource::PathOf(v, name),
                                           "unknown value \"" + text + "\" (expected " + choices + ")"));
}

}  // namespace engine
