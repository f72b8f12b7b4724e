/*
 * File operations over POSIX calls and std::filesystem, reporting failures as false plus a logged
 * warning. The data directory is worked out at each request from a custom path or the environment;
 * that custom path and the last directory that failed are shared state behind a mutex. Plain
 * writes and appends go through one open-write-close helper, while the atomic write fills a
 * temporary file beside the target and renames it into place. Line, copy and move functions are
 * built on these, so they inherit their warnings.
 */
#include "engine/storage/Storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kAppDirectory = "magicshop";

std::string Reason(int error) {
    return std::system_category().message(error);
}

// One warning per failure: what was tried, on which path, and why it failed.
bool Warn(std::string_view action, const std::string& path, int error) {
    // Always returns false, so a caller can log and fail in one return statement. The error number
    // is passed in because errno may change before the message is built.
    Log::Warning(std::string("Could not ") + std::string(action) + " \"" + path + "\": " + Reason(error));
    return false;
}

struct DataPathState {
    std::mutex mutex;
    std::string custom;
    std::string lastFailed;  // the data directory that could not be created, warned about once
};

DataPathState& DataPath() {
    static DataPathState* state = new DataPathState();  // never destroyed: used during exit
    return *state;
}

// An empty HOME counts as unset, and the user database is asked next. Returns an empty string when
// neither knows a directory.
std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry; only a non-null result means that one
    // was found.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr) {
        return result->pw_dir;
    }
    return {};
}

std::string DefaultDataPath() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return Storage::Combine(xdg, kAppDirectory);
    std::string home = HomeDirectory();
    if (!home.empty()) return Storage::Combine(Storage::Combine(home, ".local/share"), kAppDirectory);
    // With no home directory known, the path is relative and so depends on the working directory.
    return kAppDirectory;
}

// write may accept fewer bytes than asked, so the loop moves on by what was taken: 10 bytes of
// which 4 are accepted leave 6 for the next call.
bool WriteFully(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written; the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes `data` to a file opened with `flags`; on failure errno holds the reason.
bool WriteFile(const std::string& path, std::string_view data, int flags) {
    int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = WriteFully(fd, data);
    // close may overwrite errno, so the reason of a failed write is kept across it. A close error
    // counts only when the write succeeded, and then errno already holds its reason.
    int saved = errno;
    if (::close(fd) != 0 && written) return false;
    errno = saved;
    return written;
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent, so "a.json" gives ".", which can be opened as a directory.
    return parent.empty() ? "." : parent;
}

// Shared by the atomic write and the cleanup, which must agree on it. For "a.json" it gives
// ".a.json.tmp.", followed by the process id, a dot and a counter.
std::string TemporaryPrefix(const std::string& base) {
    return "." + base + ".tmp.";
}

// A process killed while writing leaves its temporary file behind; the next write of the same
// file removes those of processes that no longer run.
void RemoveStaleTemporaries(const std::string& directory, const std::string& base) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    std::string prefix = TemporaryPrefix(base);
    pid_t self = ::getpid();
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(prefix.size());
        // For ".a.json.tmp.4321.7" the rest is "4321.7" and the digits before the dot are 4321,
        // the writer's process id. Names without that shape are left alone.
        size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string_view::npos) continue;
        std::string_view digits = rest.substr(0, dot);
        // Nine digits reach at most 999999999, which fits a 32-bit process id, so the sum below
        // cannot overflow.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
        pid_t pid = 0;
        for (char c : digits) pid = pid * 10 + (c - '0');
        // Another thread of this process may be writing that file right now.
        if (pid == self) continue;
        // Signal 0 sends nothing and only checks that the process exists. Just ESRCH proves it
        // gone; a process of another user gives EPERM, and its file stays.
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            ::unlink(Storage::Combine(directory, name).c_str());
        }
    }
    ::closedir(dir);
}

bool SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = ::fsync(fd);
    int saved = errno;
    ::close(fd);
    // Some file systems cannot flush a directory; the rename is then as durable as they allow.
    if (result != 0 && (saved == EINVAL || saved == ENOTSUP)) return true;
    errno = saved;
    return result == 0;
}

}  // namespace

std::string Storage::PersistentDataPath() {
    DataPathState& state = DataPath();
    std::string path;
    {
        // The lock covers only copying the setting, so the directory is created without holding
        // it.
        std::lock_guard<std::mutex> lock(state.mutex);
        path = state.custom;
    }
    if (path.empty()) path = DefaultDataPath();
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Callers ask for this path often, so repeated failures on the same directory log once.
        // The path is returned even when it could not be created, and the later file operation
        // reports its own failure.
        if (state.lastFailed != path) {
            state.lastFailed = path;
            Log::Warning("Could not create \"" + path + "\": " + error.message());
        }
    }
    return path;
}

std::string Storage::DefaultPersistentDataPath() {
    return DefaultDataPath();
}

void Storage::SetPersistentDataPath(std::string path) {
    DataPathState& state = DataPath();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.custom = std::move(path);
    // Lets a directory that failed before be warned about again after the setting changes.
    state.lastFailed.clear();
}

std::string Storage::Combine(std::string_view directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    return (std::filesystem::path(directory) / std::filesystem::path(name)).string();
}

bool Storage::Exists(const std::string& path) {
    struct stat info {};
    // Every stat failure counts as absent, and links are followed, so a link to a missing target
    // gives false.
    return ::stat(path.c_str(), &info) == 0;
}

bool Storage::CreateDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Warning("Could not create \"" + path + "\": " + error.message());
        return false;
    }
    return true;
}

bool Storage::ReadAllText(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Warn("read", path, errno);
    struct stat info {};
    // The size is only a hint for reserving memory. The loop reads until end of file, which also
    // covers files that grow or report size 0.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            // Drops what was read so far, so that a failed read never hands out a partial text.
            out.clear();
            return Warn("read", path, saved);
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool Storage::WriteAllText(const std::string& path, std::string_view text) {
    if (!WriteFile(path, text, O_TRUNC)) return Warn("write", path, errno);
    return true;
}

bool Storage::AppendAllText(const std::string& path, std::string_view text) {
    if (!WriteFile(path, text, O_APPEND)) return Warn("append to", path, errno);
    return true;
}

bool Storage::AppendLine(const std::string& path, std::string_view line) {
    // One write call, so that lines of concurrent writers do not interleave.
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text += '\n';
    return AppendAllText(path, text);
}

bool Storage::AtomicWriteAllText(const std::string& path, std::string_view text) {
    std::string base = std::filesystem::path(path).filename().string();
    // A path such as "dir/" has no file name to replace, so it is refused before anything is
    // created.
    if (base.empty() || base == "." || base == "..") return Warn("write", path, EISDIR);
    std::string directory = DirectoryOf(path);
    RemoveStaleTemporaries(directory, base);

    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses an existing name, and the counter then supplies the next one. Such a clash
    // can come from an earlier process with the same id, whose leftovers the cleanup skips as this
    // process's own.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = Combine(directory, TemporaryPrefix(base) + std::to_string(::getpid()) + "." +
                                           std::to_string(counter.fetch_add(1)));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Warn("write", path, errno);

    // Takes the error by value, because close and unlink may change errno before the warning is
    // built.
    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return Warn("write", path, error);
    };
    // The replacement keeps the old file's permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    if (!WriteFully(fd, text)) return fail(errno);
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete content.
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    // Marks the descriptor as gone, so that fail does not close it a second time.
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    // The temporary name no longer exists after the rename, so this failure only warns and has
    // nothing to remove.
    if (!SyncDirectory(directory)) return Warn("flush the directory of", path, errno);
    return true;
}

bool Storage::ReadAllLines(const std::string& path, std::vector<std::string>& out) {
    out.clear();
    std::string text;
    if (!ReadAllText(path, text)) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The first test keeps an empty line from looking at the character before it. "a\r\n\nb"
        // gives "a", "" and "b".
        size_t lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        out.emplace_back(text, start, lineEnd - start);
        start = end + 1;
    }
    return true;
}

bool Storage::WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return WriteAllText(path, text);
}

bool Storage::Delete(const std::string& path) {
    // A missing file already is the wanted result, so ENOENT counts as success.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Warn("delete", path, errno);
    return true;
}

bool Storage::Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    // Warn adds the outer quotes, so the inner ones make the message read "from" to "to".
    if (errno != EXDEV) return Warn("move", from + "\" to \"" + to, errno);
    // The source is removed only after a complete copy. If removing it fails, both files remain
    // and the result is false.
    return CopyFile(from, to) && Delete(from);
}

bool Storage::CopyFile(const std::string& from, const std::string& to) {
    std::string text;
    // The whole file passes through memory. When reading fails, `to` is not touched.
    return ReadAllText(from, text) && AtomicWriteAllText(to, text);
}

}  // namespace engine
