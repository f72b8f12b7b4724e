/*
 * Converts a record to an XML document and back, passing the text through the caller's encryption
 * as a list of lines. Saving writes the document, splits it, encodes the lines and hands them to
 * storage joined by newlines; loading runs the same steps backwards. A step that fails ends the
 * call with false, before the file is written or the loaded values are committed.
 */
#include "core/saveload/Xml.h"

#include <vector>

#include "core/extensions/ExceptionExtensions.h"
#include "core/saveload/SLPath.h"
#include "engine/serialization/XmlText.h"
#include "engine/storage/Storage.h"

namespace magicshop {
namespace {
constexpr const char* kXmlSource = "magicshop::Xml";

// Accepts both line endings: "a\r\nb\n" gives "a" and "b". A final newline adds no empty line,
// blank lines in between are kept, and empty text gives an empty list.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        if (length > 0 && text[start + length - 1] == '\r') --length;
        lines.emplace_back(text, start, length);
        start = end + 1;
    }
    return lines;
}
}  // namespace

bool Xml::TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption, PlayerPrefsMode) {
    std::string document = engine::XmlText::Write(data.Current(), data.ShortTypeName());
    if (document.empty()) {
        ExceptionExtensions::Debug("The record could not be written as XML.", {}, kXmlSource);
        return false;
    }
    std::string encoded;
    for (const std::string& line : encryption.Encode(SplitLines(document))) encoded.append(line).append("\n");
    const std::string path = SLPath::GetPath(fileName);
    if (!engine::Storage::AtomicWriteAllText(path, encoded)) {
        ExceptionExtensions::Debug("The saved file " + path + " could not be written.", {}, kXmlSource);
        return false;
    }
    return true;
}

bool Xml::TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption, PlayerPrefsMode) {
    const std::string path = SLPath::GetPath(fileName);
    if (!engine::Storage::Exists(path)) {
        ExceptionExtensions::Debug("Could not find file \"" + path + "\".", {}, kXmlSource);
        return false;
    }
    std::vector<std::string> lines;
    if (!engine::Storage::ReadAllLines(path, lines)) {
        ExceptionExtensions::Debug("The saved file " + path + " could not be read.", {}, kXmlSource);
        return false;
    }
    std::vector<std::string> decoded;
    if (!encryption.Decode(lines, decoded)) return false;
    std::string document;
    for (const std::string& line : decoded) document.append(line).append("\n");
    std::string error;
    // Parsing fills the fresh instance, not the current one, so a document that breaks off halfway
    // cannot leave a half-loaded record. CommitFresh must stay after this check.
    if (!engine::XmlText::Read(document, data.Fresh(), &error)) {
        ExceptionExtensions::Debug(error, {}, kXmlSource);
        return false;
    }
    data.CommitFresh();
    return true;
}

}  // namespace magicshop
