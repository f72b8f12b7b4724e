/*
 * Reads a whole file into memory and parses it as JSON, turning parser exceptions into an error
 * text.
 */
#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {

bool ParseJsonText(std::string_view text, OrderedJson& out, std::string& error) {
    try {
        // A failed parse throws before the assignment, so out keeps its former value.
        out = OrderedJson::parse(text.begin(), text.end());
        return true;
    } catch (const OrderedJson::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
}

bool ReadJsonFile(const std::filesystem::path& file, OrderedJson& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes this check and fails in the parser instead.
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return ParseJsonText(text.view(), out, error);
}

}  // namespace engine
