#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace app_test {

// What a finished child process left: its exit status (-1 when it did not exit normally, for
// example when it was killed for running too long) and its output.
struct ProcessResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of this process with `changes` applied (an empty value removes the variable).
inline std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (changes.count(name) == 0) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) env.push_back(name + "=" + value);
    return env;
}

// A child process started with posix_spawn, its output going to files in `workDir`.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& workDir, const std::map<std::string, std::string>& env = {})
        : outPath_(workDir / ("out-" + std::to_string(counter_) + ".txt")),
          errPath_(workDir / ("err-" + std::to_string(counter_) + ".txt")) {
        ++counter_;
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> envStrings = Environment(env);
        std::vector<char*> envp;
        for (auto& e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
    }
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return pid_ > 0; }
    // What the child has written to its standard error so far.
    std::string ErrSoFar() const { return ReadFile(errPath_); }
    pid_t Pid() const { return pid_; }
    void Signal(int signal) const {
        if (pid_ > 0 && !reaped_) kill(pid_, signal);
    }
    // Waits up to `timeout` for the child to end; a child still running then is killed.
    ProcessResult Wait(std::chrono::seconds timeout) {
        ProcessResult result;
        if (pid_ <= 0) return result;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (true) {
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reaped_ = true;
        if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = ReadFile(outPath_);
        result.err = ReadFile(errPath_);
        return result;
    }

private:
    static inline int counter_ = 0;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
};

}  // namespace app_test
