/*
 * Turns a record into an indented XML document and fills a record from XML text, keeping pugixml
 * behind two functions that deal in strings. Both walk the record through its Fields method: Write
 * passes a field writer that builds on the root element, Read a field reader over the parsed root.
 * The before-write hook runs ahead of the walk, the after-read hook behind it. Failures of Read
 * end in one helper that chooses between the caller's string and the log.
 */
#include "engine/serialization/XmlText.h"

#include <exception>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/serialization/XmlFields.h"

namespace engine::XmlText {
namespace {

bool Fail(std::string message, std::string* error) {
    if (error != nullptr) {
        *error = std::move(message);
    } else {
        Log::Warning(message);
    }
    return false;
}

// Line and column of a byte offset, for parse messages.
std::string Where(std::string_view text, std::ptrdiff_t offset) {
    // A negative offset counts as 0 and one past the end as the text's size, so the loop stays
    // inside the text.
    size_t end = std::min(text.size(), static_cast<size_t>(std::max<std::ptrdiff_t>(offset, 0)));
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

}  // namespace

std::string Write(Serializable& record, std::string rootName) {
    try {
        if (auto* hooks = dynamic_cast<SerializationCallbacks*>(&record)) hooks->OnBeforeSerialize();
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = document.append_child(rootName.empty() ? "root" : rootName.c_str());
        XmlFieldWriter writer(root);
        record.Fields(writer);
        std::ostringstream out;
        document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    } catch (const std::exception& e) {
        // Only running out of memory gets here.
        Log::Warning(std::string("Could not write XML: ") + e.what());
        return {};
    }
}

bool Read(std::string_view text, Serializable& record, std::string* error) {
    pugi::xml_document document;
    // Values read back as written: white space is kept, and line ends are not normalised (the
    // writer puts a "\r" of a string into the text as it is).
    constexpr unsigned kOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8);
    if (!parsed) {
        return Fail(
            std::string("malformed XML: ") + parsed.description() + " at " + Where(text, parsed.offset),
            error);
    }
    pugi::xml_node root = document.document_element();
    if (!root) return Fail("malformed XML: the document has no root element", error);
    XmlFieldReader reader(root);
    record.Fields(reader);
    // The hook also runs when some fields were rejected, so it can meet a partly filled record.
    if (auto* hooks = dynamic_cast<SerializationCallbacks*>(&record)) hooks->OnAfterDeserialize();
    const std::vector<std::string>& errors = reader.Errors();
    if (errors.empty()) return true;
    std::string joined;
    // Every rejected field is reported in one message, separated by "; ", not just the first.
    for (const std::string& e : errors) {
        if (!joined.empty()) joined += "; ";
        joined += e;
    }
    return Fail(std::move(joined), error);
}

}  // namespace engine::XmlText
