#include "core/debug/DebugLogFile.h"

#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "core/debug/DebugLogFormat.h"
#include "engine/storage/Storage.h"

namespace magicshop {

// What the log subscription shares with its DebugLogFile: the subscription holds it, so that a
// message still on its way when the file object goes finds it intact.
struct DebugLogFile::Core {
    explicit Core(LocalTimeSource source) : localTime(std::move(source)) {}

    void Receive(const engine::LogMessage& message);
    // Adds the message's entry to the waiting text, within the run's and the waiting bounds.
    void Add(const engine::LogMessage& message);
    // Adds a note of the log's own; notes are let past the bounds, since a reader must know
    // what is missing and why.
    void AddNote(std::string text);
    // Writes what is waiting; true when the file has it.
    bool Write();
    void ForgetWritten();

    const LocalTimeSource localTime;

    std::mutex initLock;
    bool init = false;                         // guarded by initLock
    engine::LogSubscription subscription = 0;  // guarded by initLock

    mutable std::mutex logLock;
    // Everything below is guarded by logLock.
    // What the file does not have yet.
    std::string waiting;
    std::string oldVersion;
    std::string path;
    std::string space;
    std::size_t maxRunLength = 0;
    std::size_t maxWaitingLength = 0;
    // Characters of entries this run has taken, written or waiting.
    std::size_t runLength = 0;
    // Characters of entries in `waiting` (the opening text is not counted).
    std::size_t waitingEntries = 0;
    // Messages left out since the file was last written.
    std::size_t leftOut = 0;
    bool full = false;
    bool following = false;
    // The file begins with this run's opening text, so entries are appended to it.
    bool fileStarted = false;
    // Messages logged by this thread while it writes the file (the storage layer's warning about
    // a failed write); they join the waiting text once the write is over.
    std::vector<engine::LogMessage> duringWrite;
};

namespace {

// The core whose file this thread is writing, so that a message logged by the write itself is
// not taken for a new one (its lock is held, and writing again would repeat the failure).
thread_local const void* writingCore = nullptr;

class WritingScope {
public:
    explicit WritingScope(const void* core) { writingCore = core; }
    ~WritingScope() { writingCore = nullptr; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;
};

// The end of `text`, at most `length` characters, from the start of a line.
std::string EndOf(const std::string& text, std::size_t length) {
    if (text.size() <= length) return text;
    if (length == 0) return {};
    size_t lineBreak = text.find('\n', text.size() - length - 1);
    return lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1);
}

}  // namespace

void DebugLogFile::Core::Add(const engine::LogMessage& message) {
    if (full) return;
    const size_t before = waiting.size();
    AppendLogEntry(waiting, localTime(), message, space);
    const size_t length = waiting.size() - before;
    if (runLength + length > maxRunLength) {
        waiting.resize(before);
        full = true;
        AddNote(FullText);
        return;
    }
    if (waitingEntries + length > maxWaitingLength) {
        waiting.resize(before);
        ++leftOut;
        return;
    }
    runLength += length;
    waitingEntries += length;
}

void DebugLogFile::Core::AddNote(std::string text) {
    engine::LogMessage note;
    note.text = std::move(text);
    note.level = engine::LogLevel::Warning;
    const size_t before = waiting.size();
    AppendLogEntry(waiting, localTime(), note, space);
    runLength += waiting.size() - before;
    waitingEntries += waiting.size() - before;
}

bool DebugLogFile::Core::Write() {
    bool written;
    {
        WritingScope writing(this);
        written = fileStarted ? engine::Storage::AppendAllText(path, waiting)
                              : engine::Storage::WriteAllText(path, waiting);
    }
    if (written) {
        fileStarted = true;
        ForgetWritten();
    }
    return written;
}

void DebugLogFile::Core::ForgetWritten() {
    waitingEntries = 0;
    if (waiting.capacity() > InitialCapacity) {
        // The opening text or a long wait made it large; what usually waits is one entry.
        std::string small;
        small.reserve(InitialCapacity);
        waiting.swap(small);
    } else {
        waiting.clear();
    }
}

void DebugLogFile::Core::Receive(const engine::LogMessage& message) {
    if (writingCore == this) {
        duringWrite.push_back(message);
        return;
    }
    std::lock_guard<std::mutex> lock(logLock);
    if (!following) return;
    Add(message);
    if (waiting.empty()) return;
    if (Write() && leftOut > 0 && !full) {
        AddNote(std::to_string(leftOut) +
                " log messages were left out while the log file could not be written");
        leftOut = 0;
        Write();
    }
    if (!duringWrite.empty()) {
        for (const engine::LogMessage& logged : duringWrite) Add(logged);
        duringWrite.clear();
    }
}

DebugLogFile::DebugLogFile(LocalTimeSource localTime)
    : localTime_(localTime ? std::move(localTime) : LocalTimeSource(LocalNow)),
      core_(std::make_shared<Core>(localTime_)) {}

DebugLogFile::~DebugLogFile() {
    Stop();
}

bool DebugLogFile::Init(const DebugLogSettings& settings) {
    Core& core = *core_;
    std::lock_guard<std::mutex> initLock(core.initLock);
    if (core.init) return false;
    core.init = true;

    std::string old;
    // A missing file is the normal first run: no warning for it. Any other failure is reported
    // by the storage layer and leaves the text empty.
    if (settings.keepOldVersion && engine::Storage::Exists(settings.path)) {
        engine::Storage::ReadAllText(settings.path, old);
        if (old.size() > settings.maxOldVersionLength) old = EndOf(old, settings.maxOldVersionLength);
    }
    {
        std::lock_guard<std::mutex> logLock(core.logLock);
        core.path = settings.path;
        core.space = settings.space;
        core.maxRunLength = settings.maxRunLength;
        core.maxWaitingLength = settings.maxWaitingLength;
        core.waiting.reserve(InitialCapacity);
        if (!old.empty()) {
            core.waiting += '\n';
            core.waiting += old;
        }
        core.waiting += '\n';
        core.waiting += FormatLogHeader(settings.identity, core.localTime(), settings.space);
        core.oldVersion = std::move(old);
        core.following = true;
    }
    // Subscribed last, so that no message lands before the previous run's text and the header.
    std::shared_ptr<Core> shared = core_;
    core.subscription =
        engine::Log::Subscribe([shared](const engine::LogMessage& message) { shared->Receive(message); });
    return true;
}

void DebugLogFile::Stop() {
    Core& core = *core_;
    std::lock_guard<std::mutex> initLock(core.initLock);
    {
        // Taken so that a message being written finishes first and none starts after.
        std::lock_guard<std::mutex> logLock(core.logLock);
        core.following = false;
    }
    if (core.subscription != 0) {
        engine::Log::Unsubscribe(core.subscription);
        core.subscription = 0;
    }
}

void DebugLogFile::Reset() {
    Stop();
    core_ = std::make_shared<Core>(localTime_);
}

bool DebugLogFile::IsInitialized() const {
    std::lock_guard<std::mutex> lock(core_->initLock);
    return core_->init;
}

bool DebugLogFile::IsFollowing() const {
    std::lock_guard<std::mutex> lock(core_->logLock);
    return core_->following;
}

std::string DebugLogFile::Waiting() const {
    std::lock_guard<std::mutex> lock(core_->logLock);
    return core_->waiting;
}

std::string DebugLogFile::OldVersion() const {
    std::lock_guard<std::mutex> lock(core_->logLock);
    return core_->oldVersion;
}

std::string DebugLogFile::Path() const {
    std::lock_guard<std::mutex> lock(core_->logLock);
    return core_->path;
}

}  // namespace magicshop
