#pragma once
// Shared pieces of the debug tools' tests: a scratch data directory and a fixed clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/Storage.h"

namespace magicshop::debug_test {

// A directory of its own for one test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-debug-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

// The whole text of a file, read without the storage layer (so that reading logs nothing);
// "<missing>" when there is none.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// 7 March 2025, 14:05:09: a date whose month and day are told apart and padded.
inline std::tm FixedTime() {
    std::tm time{};
    time.tm_year = 2025 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 7;
    time.tm_hour = 14;
    time.tm_min = 5;
    time.tm_sec = 9;
    return time;
}
inline const std::string kFixedTimeText = "03/07/2025 14:05:09";

// Quiet console and no stack traces (so entries are exact) while a test runs.
class QuietLog {
public:
    explicit QuietLog(bool stackTraces = false) {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::SetCaptureStackTraces(stackTraces);
    }
    ~QuietLog() {
        engine::Log::SetConsoleEnabled(true);
        engine::Log::SetCaptureStackTraces(true);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace magicshop::debug_test
