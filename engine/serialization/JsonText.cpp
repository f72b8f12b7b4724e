/*
 * Turns records into JSON text and back, and re-indents JSON text. Write() walks the record's
 * Fields() with a JsonFieldWriter and dumps the tree that results. Read() first parses the whole
 * text into a tree and only then lets Fields() pull values out through a JsonFieldReader, so
 * malformed text cannot leave a half-read record. Reading and re-indenting share Parse(), which
 * checks the depth before the library sees the text and turns parse exceptions into messages.
 */
#include "engine/serialization/JsonText.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/serialization/JsonErrors.h"
#include "engine/serialization/JsonFields.h"

namespace engine::JsonText {
namespace {

// The parser itself does not recurse, but writing and comparing values do; texts nested deeper
// than any record of ours are refused before they can exhaust the stack.
constexpr int kMaxDepth = 512;

// Counts open brackets in one pass without recursion. Brackets inside strings do not count, and
// the escape flag keeps the \" in "a\"[" from ending the string early.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The 512th open level still passes; the 513th is refused.
            if (++depth > kMaxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

bool Parse(std::string_view text, OrderedJson& out, std::string& error) {
    if (NestsTooDeep(text)) {
        error = "malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        out = OrderedJson::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        error = "malformed JSON: " + JsonLibraryMessage(e.what());
        return false;
    }
}

std::string Dump(const OrderedJson& json, bool pretty) {
    // An indent of -1 means one compact line. The replace handler matters because the library's
    // default one throws on invalid UTF-8.
    return json.dump(pretty ? 4 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool Fail(std::string message, std::string* error) {
    if (error != nullptr) {
        *error = std::move(message);
    } else {
        Log::Warning(message);
    }
    return false;
}

}  // namespace

std::string Write(Serializable& record, bool pretty) {
    try {
        if (auto* hooks = dynamic_cast<SerializationCallbacks*>(&record)) hooks->OnBeforeSerialize();
        JsonFieldWriter writer;
        record.Fields(writer);
        return Dump(writer.Result(), pretty);
    } catch (const std::exception& e) {
        // Only running out of memory gets here.
        Log::Warning(std::string("Could not write JSON: ") + e.what());
        // An empty string marks failure, since even a record without fields gives {}.
        return {};
    }
}

bool Read(std::string_view text, Serializable& record, std::string* error) {
    OrderedJson root;
    std::string problem;
    if (!Parse(text, root, problem)) return Fail(std::move(problem), error);
    if (!root.is_object()) {
        const char* found = root.is_array()     ? "an array"
                            : root.is_string()  ? "a string"
                            : root.is_number()  ? "a number"
                            : root.is_boolean() ? "a boolean"
                                                : "null";
        return Fail(std::string("malformed JSON: expected an object at the top level, found ") + found,
                    error);
    }
    JsonFieldReader reader(root);
    record.Fields(reader);
    // Runs even when members were rejected, because the collected errors are looked at only
    // afterwards.
    if (auto* hooks = dynamic_cast<SerializationCallbacks*>(&record)) hooks->OnAfterDeserialize();
    const std::vector<std::string>& errors = reader.Errors();
    if (errors.empty()) return true;
    std::string joined;
    for (const std::string& e : errors) {
        if (!joined.empty()) joined += "; ";
        joined += e;
    }
    return Fail(std::move(joined), error);
}

std::string Pretty(std::string_view jsonText, bool* ok) {
    OrderedJson root;
    std::string problem;
    bool parsed = Parse(jsonText, root, problem);
    if (ok != nullptr) *ok = parsed;
    if (!parsed) return std::string(jsonText);
    return Dump(root, true);
}

}  // namespace engine::JsonText
