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
    // Of the previous run's log, only its end is kept: at most this many characters, from a line
    // start. Each run thus carries a bounded past, and the file stops growing from run to run.
    std::size_t maxOldVersionLength = 256 * 1024;
    // The entries one run writes, at most; then one entry says the log is full and the rest of
    // the run is left out.
    std::size_t maxRunLength = 1024 * 1024;
    // Entries waiting for a file that cannot be written, at most; later ones are counted and left
    // out, and one entry says how many once the file can be written again.
    std::size_t maxWaitingLength = 64 * 1024;
};

// The on-device log of one run: from Init on, every message of the engine's log, from any thread,
// is appended to the file, so that the file can be read off the device when something went wrong.
//
// The log holds in memory the end of the previous run's text it read (OldVersion) and what the
// file does not have yet: that text and the header until the first message writes them, then
// entries a failed write left behind; never the run's log as a whole. Memory and file are
// bounded (see DebugLogSettings), so a game left running for days costs what one left for an
// hour does.
//
// Two locks: the init lock makes initialisation run once, the log lock lets one message at a
// time into the file. The file is written inside the log lock, so the file never holds half an
// entry and entries of different threads never mix.
//
// The first message writes the file whole (the previous run's text, the header, the message);
// later messages append their entry. After a failed write (the storage layer logs its reason as
// a warning, which joins the waiting entries) the next message writes what is waiting, so the
// file catches up once it can be written.
class DebugLogFile {
public:
    static constexpr std::size_t InitialCapacity = 5000;
    static constexpr const char* FullText = "The on-device log is full: the rest of this run is left out";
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
    // What the file does not have yet: the opening text before the first message, then entries
    // a failed write left behind.
    std::string Waiting() const;
    // The previous run's text, as read at initialisation.
    std::string OldVersion() const;
    std::string Path() const;

private:
    struct Core;
    LocalTimeSource localTime_;
    std::shared_ptr<Core> core_;
};

}  // namespace magicshop
