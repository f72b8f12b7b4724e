/*
 * Plays the game many times without a window, one child process for each seed, and sums up how
 * fast the runs progress. RunBalance parses the options, keeps a limited number of children going
 * through Spawn and waits for them to end. Children answer through their exit status and files
 * named after their seed. ReadRunReport then turns each JSON report into milestones for
 * BalanceTable and curves for DrawBalancePlot, so both outputs rest on the same reports.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/BalanceOptions.h"
#include "app/SignalHandling.h"
#include "engine/storage/Storage.h"

// Handed to posix_spawn so that the children inherit this process's environment.
extern char** environ;

namespace magicshop::app {
namespace {

// Rounds to whole seconds before splitting, so 59.6 becomes 1:00 and not 0:60. There is no hours
// part: 3725 seconds reads 62:05.
std::string Clock(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// Works on its own copy, so the caller's order survives the sort. The list must not be empty. An
// even count averages the middle two: 5, 1, 4, 2 gives 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Child {
    std::uint64_t seed = 0;
    // Stays -1 when the process could not be started. It must then never reach kill, where -1
    // means every process that may be signalled.
    pid_t pid = -1;
    // Also -1 for a child ended by a signal, so 0 is the one value that means success.
    int status = -1;
    bool done = false;
};

// Starts the program with both output streams going to the log file and returns its pid, or -1 if
// it could not be started. The program must be a path, as posix_spawn does not search PATH.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& log) {
    std::vector<char*> argv;
    std::vector<std::string> all = arguments;
    all.insert(all.begin(), program);
    // Pointers are taken once the list is complete, since inserting could move the strings. The
    // list must outlive the spawn call.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order: standard output is already the log by now, so standard error joins
    // the same open file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

}  // namespace

// Missing keys and wrong types throw inside the block and end in the single catch. The outputs are
// cleared first and ok is set last; after a failure they may hold what was read up to that point.
bool ReadRunReport(const std::string& text, std::uint64_t seed, RunMilestones& milestones, PlotRun& plot,
                   std::string& error) {
    milestones = RunMilestones{};
    plot = PlotRun{};
    milestones.seed = plot.seed = seed;
    try {
        const nlohmann::json report = nlohmann::json::parse(text);
        const nlohmann::json& f = report.at("figures");
        for (const auto& step : f.at("tutorial_steps"))
            milestones.reached.emplace_back("tutorial step " + step.at("name").get<std::string>(),
                                            step.at("time").get<double>());
        if (!f.at("tutorial_completed").is_null()) {
            plot.tutorialDone = f.at("tutorial_completed").get<double>();
            milestones.reached.emplace_back("tutorial done", plot.tutorialDone);
        }
        for (const auto& building : f.at("buildings")) {
            const double t = building.at("time").get<double>();
            milestones.reached.emplace_back("built " + building.at("name").get<std::string>(), t);
            plot.buildingTimes.push_back(t);
        }
        const nlohmann::json& queue = f.at("build_queue");
        const int length = queue.at("length").get<int>();
        // The queue is finished when its last building is, so that time is taken from the end of
        // the buildings list. An empty queue gives no milestone.
        if (length > 0 && queue.at("built").get<int>() >= length && !plot.buildingTimes.empty())
            milestones.reached.emplace_back("build queue done", plot.buildingTimes.back());
        // A row with fewer than five cells makes the whole read fail.
        for (const auto& row : f.at("wallet_over_time").at("rows"))
            plot.points.push_back({row.at(0).get<double>(), row.at(1).get<int>(), row.at(4).get<int>()});
        // The stable sort keeps the order of insertion at equal times, so the last building stays
        // ahead of "build queue done".
        std::stable_sort(milestones.reached.begin(), milestones.reached.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        milestones.ok = true;
        return true;
    } catch (const std::exception& e) {
        error = std::string("not a run report: ") + e.what();
        return false;
    }
}

// Median, lowest and highest cover the runs that got there, while the count is set against all
// runs: times of 100 and 300 seconds in two of three runs give 2/3 and a median of 3:20. A name
// should occur once per run, because the count is the number of times collected.
std::string BalanceTable(const std::vector<RunMilestones>& runs) {
    // Milestones in the order of their median time; names in first-seen order break ties.
    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> times;
    for (const RunMilestones& run : runs)
        for (const auto& [name, time] : run.reached) {
            // The lookup must come before times[name], which creates the entry.
            if (times.find(name) == times.end()) names.push_back(name);
            times[name].push_back(time);
        }
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return Median(times[a]) < Median(times[b]); });
    // Starts at 9, the length of the heading "milestone".
    size_t width = 9;
    for (const std::string& n : names) width = std::max(width, n.size());
    const int total = static_cast<int>(runs.size());
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "%-*s  %5s  %8s  %8s  %8s\n", static_cast<int>(width), "milestone", "runs",
                  "median", "min", "max");
    out += line;
    for (const std::string& n : names) {
        const std::vector<double>& t = times[n];
        const std::string reached = std::to_string(t.size()) + "/" + std::to_string(total);
        std::snprintf(line, sizeof line, "%-*s  %5s  %8s  %8s  %8s\n", static_cast<int>(width), n.c_str(),
                      reached.c_str(), Clock(Median(t)).c_str(), Clock(*std::min_element(t.begin(), t.end())).c_str(),
                      Clock(*std::max_element(t.begin(), t.end())).c_str());
        out += line;
    }
    if (names.empty()) out += "(no run reached a milestone)\n";
    return out;
}

int RunBalance(const AppOptions& appOptions, const std::string& program) {
    BalanceOptions options;
    std::string error;
    if (!ParseBalanceOptions(appOptions.balanceArguments, options, error)) {
        std::fprintf(stderr, "magicshop: %s (see magicshop --help)\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec || !std::filesystem::is_directory(options.out)) {
        std::fprintf(stderr, "magicshop: cannot use the output directory %s\n", options.out.c_str());
        return 1;
    }
    // hardware_concurrency may return 0 when the number is unknown; at least one job is used then.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Never more processes than runs: 8 runs with 16 jobs asked for use 8.
    const int jobs = std::min(options.runs, options.jobs > 0 ? options.jobs : cores);
    const std::filesystem::path out(options.out);
    char secondsText[64];
    // Seventeen significant digits carry a double through text unchanged.
    std::snprintf(secondsText, sizeof secondsText, "%.17g", options.minutes * 60);

    std::vector<Child> children(static_cast<size_t>(options.runs));
    for (int i = 0; i < options.runs; ++i) children[static_cast<size_t>(i)].seed = options.firstSeed + static_cast<std::uint64_t>(i);
    // An empty suffix names the run's data directory; ".json" is its report and ".log" its output.
    auto name = [&](const Child& c, const char* suffix) {
        return (out / ("run-" + std::to_string(c.seed) + suffix)).string();
    };

    const auto start = std::chrono::steady_clock::now();
    size_t next = 0;
    int running = 0, finished = 0, failed = 0;
    bool interactive = isatty(STDERR_FILENO) != 0;
    auto progress = [&] {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "%sbalance: %d/%d runs done, %d running, %d failed, %.1f s%s", interactive ? "\r" : "",
                     finished, options.runs, running, failed, elapsed, interactive ? "" : "\n");
        std::fflush(stderr);
    };
    int lastShown = -1;
    while (finished < options.runs) {
        // Fills the free slots, after which waitpid below blocks until a child ends and frees one.
        while (running < jobs && next < children.size()) {
            Child& c = children[next++];
            // Removes the data of an earlier run with the same seed, so that this run starts from
            // an empty directory.
            std::filesystem::remove_all(name(c, ""), ec);
            std::vector<std::string> args = {"--headless", "--autopilot", "--until-built", "--seconds", secondsText,
                                             "--seed", std::to_string(c.seed), "--data-dir", name(c, ""), "--report",
                                             name(c, ".json"), "--log-level", "error"};
            if (!options.level.empty()) args.insert(args.end(), {"--level", options.level});
            c.pid = Spawn(program, args, name(c, ".log"));
            // A child that never started counts as finished at once, since waitpid will not report
            // it.
            if (c.pid < 0) {
                c.done = true;
                ++finished;
                ++failed;
            } else {
                ++running;
            }
        }
        // This is repeated on every pass after the launching step, so children started after the
        // stop request receive the signal too.
        if (SignalHandling::StopRequested()) {
            for (Child& c : children)
                if (c.pid > 0 && !c.done) kill(c.pid, SIGTERM);
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        // If no child could be started there is nothing to wait for; waitpid returns -1 and the
        // loop ends.
        if (pid < 0) break;
        for (Child& c : children) {
            // The done test matters because the system may give the pid of a finished child to a
            // later one.
            if (c.pid != pid || c.done) continue;
            c.done = true;
            c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            --running;
            ++finished;
            if (c.status != 0) ++failed;
        }
        if (interactive || finished != lastShown) {
            progress();
            lastShown = finished;
        }
    }
    if (interactive) std::fputc('\n', stderr);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<RunMilestones> milestones;
    std::vector<PlotRun> plots;
    for (const Child& c : children) {
        RunMilestones m;
        PlotRun p;
        std::string text, why;
        m.seed = p.seed = c.seed;
        if (c.status != 0) {
            std::fprintf(stderr, "magicshop: the run of seed %llu failed (exit status %d); see %s\n",
                         static_cast<unsigned long long>(c.seed), c.status, name(c, ".log").c_str());
        } else if (!engine::Storage::ReadAllText(name(c, ".json"), text) || !ReadRunReport(text, c.seed, m, p, why)) {
            std::fprintf(stderr, "magicshop: the report of seed %llu cannot be read: %s\n",
                         static_cast<unsigned long long>(c.seed), why.empty() ? "no file" : why.c_str());
            // Counted here because the child itself ended with 0; other failures were counted in
            // the loop.
            ++failed;
        }
        // Failed runs are added too, which keeps the table's total at the number asked for and
        // ties each colour in the plot to its seed's position.
        milestones.push_back(m);
        plots.push_back(p);
    }
    const std::string table = BalanceTable(milestones);
    std::fputs(table.c_str(), stdout);
    std::printf("%d runs (seeds %llu-%llu, at most %g game minutes each) in %.1f s on %d processes\n", options.runs,
                static_cast<unsigned long long>(options.firstSeed),
                static_cast<unsigned long long>(options.firstSeed + static_cast<std::uint64_t>(options.runs) - 1),
                options.minutes, wall, jobs);
    engine::Storage::AtomicWriteAllText((out / "balance.txt").string(), table);
    const std::string title = "magicshop balance: " + std::to_string(options.runs) + " autopilot runs";
    if (!DrawBalancePlot(plots, title, (out / "balance.png").string(), (out / "balance.svg").string(), error)) {
        std::fprintf(stderr, "magicshop: %s\n", error.c_str());
        return 1;
    }
    std::printf("plot: %s and %s\n", (out / "balance.png").string().c_str(), (out / "balance.svg").string().c_str());
    return failed == 0 ? 0 : 1;
}

}  // namespace magicshop::app
