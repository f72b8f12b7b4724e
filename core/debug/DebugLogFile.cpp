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

    const LocalTimeSource localTime;

    std::mutex initLock;
    bool init = false;                         // guarded by initLock
    engine::LogSubscription subscription = 0;  // guarded by initLock

    mutable std::mutex logLock;
    // Everything below is guarded by logLock.
    std::string buffer;
    std::string oldVersion;
    std::string path;
    std::string space;
    bool following = false;
    // The file holds the buffer as it was after the last write, so the next entry can be appended.
    bool fileInSync = false;
    // Messages logged by this thread while it writes the file (the storage layer's warning about
    // a failed write); they join the buffer once the write is over.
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

}  // namespace

void DebugLogFile::Core::Receive(const engine::LogMessage& message) {
    if (writingCore == this) {
        duringWrite.push_back(message);
        return;
    }
    std::lock_guard<std::mutex> lock(logLock);
    if (!following) return;
    size_t entryStart = buffer.size();
    AppendLogEntry(buffer, localTime(), message, space);
    bool written;
    {
        WritingScope writing(this);
        written = fileInSync
                      ? engine::Storage::AppendAllText(path, std::string_view(buffer).substr(entryStart))
                      : engine::Storage::WriteAllText(path, buffer);
    }
    fileInSync = written;
    if (!duringWrite.empty()) {
        for (const engine::LogMessage& logged : duringWrite)
            AppendLogEntry(buffer, localTime(), logged, space);
        duringWrite.clear();
        fileInSync = false;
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
    if (settings.keepOldVersion && engine::Storage::Exists(settings.path))
        engine::Storage::ReadAllText(settings.path, old);
    {
        std::lock_guard<std::mutex> logLock(core.logLock);
        core.path = settings.path;
        core.space = settings.space;
        core.buffer.reserve(InitialCapacity);
        if (!old.empty()) {
            core.buffer += '\n';
            core.buffer += old;
        }
        core.buffer += '\n';
        core.buffer += FormatLogHeader(settings.identity, core.localTime(), settings.space);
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

std::string DebugLogFile::Text() const {
    std::lock_guard<std::mutex> lock(core_->logLock);
    return core_->buffer;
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
