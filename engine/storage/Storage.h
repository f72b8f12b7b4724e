#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Files of the app. Every operation reports failure as false (or an empty out-value) with one
// logged warning that holds the path and the operating system's reason; nothing is thrown.
// Safe to call from any thread.
class Storage {
  public:
    // The directory where the app keeps its data, created on demand: the one set with
    // SetPersistentDataPath, else $XDG_DATA_HOME/magicshop, else ~/.local/share/magicshop.
    static std::string PersistentDataPath();
    // Where PersistentDataPath points when none is set, without creating it.
    static std::string DefaultPersistentDataPath();
    // Empty restores the default.
    static void SetPersistentDataPath(std::string path);

    // `directory` joined with `name` by the platform's rule (an absolute name stays as it is).
    static std::string Combine(std::string_view directory, std::string_view name);

    // True when a file or directory exists at the path (no warning either way).
    static bool Exists(const std::string& path);
    static bool CreateDirectory(const std::string& path);

    static bool ReadAllText(const std::string& path, std::string& out);
    // Replaces the file's content, creating it when missing. Not atomic: a crash halfway leaves
    // a partial file. Use AtomicWriteAllText for data that must survive a crash.
    static bool WriteAllText(const std::string& path, std::string_view text);
    // Writes a temporary file in the same directory, flushes it to the disk, renames it over
    // `path` and flushes the directory: at every moment the file is either its old or its new
    // content, whole, even when the process dies or the power fails halfway. Also false when only
    // the final directory flush fails: the new content is then in place but may not survive a
    // power cut.
    static bool AtomicWriteAllText(const std::string& path, std::string_view text);

    // Lines without their line ends ("\n" or "\r\n"); a final line end does not start a line.
    static bool ReadAllLines(const std::string& path, std::vector<std::string>& out);
    // Every line followed by "\n".
    static bool WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
    // Appends `line` and "\n", creating the file when missing.
    static bool AppendLine(const std::string& path, std::string_view line);
    static bool AppendAllText(const std::string& path, std::string_view text);

    // Removes a file; true also when there was none.
    static bool Delete(const std::string& path);
    // Renames `from` to `to`, replacing `to`; across file systems it copies, then removes `from`.
    static bool Move(const std::string& from, const std::string& to);
    // Copies `from` over `to` (atomically: `to` is never seen half-written).
    static bool CopyFile(const std::string& from, const std::string& to);
};

}  // namespace engine
