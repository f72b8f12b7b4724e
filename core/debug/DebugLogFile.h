#pragma once
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "core/debug/AppIdentity.h"
#include "engine/base/Log.h"

namespace magicshop {

// How one run's log file is set up.
struct DebugLogSettings {
    std::string path;
    // Keep the previous run's log at the top of the new one.
    bool keepOldVersion = true;
    // Between the time and the level of an entry, and between the header's items.
    std::string space = " ";
    AppIdentity identity;
};

// The on-device log of one run: from Init on, every message of the engine's log, from any thread,
// is appended to one text buffer, and after each message the file holds the whole buffer, so that
// the file can be read off the device when something went wrong.
//
// Two locks: the init lock makes initialisation run once, the log lock lets one message at a
// time into the buffer and the file. The file is written inside the log lock, so the file never
// holds half an entry and entries of different threads never mix.
//
// The file is written whole by the first message; later messages append their entry, which
// leaves the same text in the file at a cost that does not grow with the log. After a failed
// write (the storage layer logs its reason as a warning, which also joins the buffer) the next
// message writes the whole buffer again, so the file catches up once it can be written.
class DebugLogFile {
public:
    static constexpr std::size_t InitialCapacity = 5000;
    using LocalTimeSource = std::function<std::tm()>;

    // `localTime` gives the date and time written into entries and the header.
    explicit DebugLogFile(LocalTimeSource localTime = nullptr);
    ~DebugLogFile();
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    // The first call reads the previous file when asked (a missing or unreadable file counts
    // as none), starts the buffer with the previous text and the header, and follows the log.
    // Later calls do nothing and return false.
    bool Init(const DebugLogSettings& settings);
    // Stops following the log: once it returns, no further message reaches the buffer or the
    // file. Nothing follows the log again until Reset.
    void Stop();
    // Forgets the run: stops following and starts over as a new process would (for tests and
    // tools; not while another thread is initialising).
    void Reset();

    bool IsInitialized() const;
    bool IsFollowing() const;
    // The whole log of the run so far.
    std::string Text() const;
    // The previous run's text, as read at initialisation.
    std::string OldVersion() const;
    std::string Path() const;

private:
    struct Core;
    LocalTimeSource localTime_;
    std::shared_ptr<Core> core_;
};

}  // namespace magicshop
