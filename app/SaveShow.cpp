#include "app/SaveShow.h"

#include <ostream>

#include "app/DataDirectory.h"
#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/SaveRecord.h"
#include "engine/base/LogCapture.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"
#include "game/bootstrap/ProjectData.h"
#include "game/bootstrap/SavedCounts.h"

namespace magicshop::app {

int RunSaveShow(const AppOptions& options, std::ostream& out, std::ostream& err) {
    std::string path = options.saveFile.empty() ? SavedGamePath(DataDirectoryOf(options)) : options.saveFile;
    if (!engine::Storage::Exists(path)) {
        err << "magicshop: no saved game at " << path << "\n";
        return 1;
    }

    // The storage and the decoder report their reasons on the log; here they become the one
    // line of the command's message.
    struct QuietConsole {
        QuietConsole() { engine::Log::SetConsoleEnabled(false); }
        ~QuietConsole() { engine::Log::SetConsoleEnabled(true); }
    } quiet;
    engine::LogCapture log;
    auto reason = [&log](const char* fallback) {
        std::vector<engine::LogMessage> messages = log.Messages();
        if (messages.empty()) return std::string(fallback);
        // The first line: the message itself, without the stack trace and source that follow.
        const std::string& text = messages.back().text;
        return text.substr(0, text.find('\n'));
    };

    std::string stored;
    if (!engine::Storage::ReadAllText(path, stored)) {
        err << "magicshop: cannot read " << path << ": " << reason("unreadable") << "\n";
        return 1;
    }
    BinaryEncryption decoder;
    std::string text;
    if (!decoder.Decode(stored, text)) {
        err << "magicshop: " << path << " is not a saved game: " << reason("it does not decode") << "\n";
        return 1;
    }
    bool ok = false;
    std::string pretty = engine::JsonText::Pretty(text, &ok);
    size_t first = text.find_first_not_of(" \t\r\n");
    if (!ok || first == std::string::npos || text[first] != '{') {
        err << "magicshop: " << path << " is not a saved game: its decoded text is not a JSON object\n";
        return 1;
    }
    out << pretty << "\n";
    // Read as the game reads it: a file the game would not load says so, and why.
    ProjectData data;
    SaveRecord<ProjectData> record(data);
    std::string rejected;
    if (!engine::JsonText::Read(text, record.Fresh(), &rejected)) {
        err << "magicshop: the game would not load " << path << ": " << rejected.substr(0, rejected.find('\n'))
            << "\n";
        return 1;
    }
    record.CommitFresh();
    for (const std::string& change : ClampNegativeCounts(data)) err << "magicshop: " << path << ": " << change << "\n";
    return 0;
}

}  // namespace magicshop::app
