#pragma once
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class SdkClock;

// The readable record of what one simulated SDK was asked to do and what it answered: one line
// per call or notification, "t=12.500 <text>", where t is the SdkClock's real time in seconds.
// The file is "sdk/<name>" under the persistent data directory, resolved when the log is made;
// lines are appended (a run continues the file of earlier runs). Safe from any thread.
class SdkLog {
public:
    SdkLog(std::string fileName, const SdkClock& clock);
    SdkLog(const SdkLog&) = delete;
    SdkLog& operator=(const SdkLog&) = delete;

    void Write(std::string_view text);
    const std::string& Path() const { return path_; }

private:
    std::string directory_;
    std::string path_;
    const SdkClock& clock_;
    std::mutex mutex_;  // keeps the lines of concurrent writers whole and in order
    bool directoryMade_ = false;
    bool directoryFailed_ = false;
};

}  // namespace engine
