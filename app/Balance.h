#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/BalancePlot.h"
#include "app/CommandLine.h"

namespace magicshop::app {

// The milestones of one run read from its report, in the order they were reached.
struct RunMilestones {
    std::uint64_t seed = 0;
    bool ok = false;  // the run ended and wrote its report
    std::vector<std::pair<std::string, double>> reached;  // name, game seconds
};

// Reads a run's report (JSON text): its milestones and its chart data. False with the reason
// when the text is not a report.
bool ReadRunReport(const std::string& text, std::uint64_t seed, RunMilestones& milestones, PlotRun& plot,
                   std::string& error);

// The summary table: one line per milestone, in the order the runs reach them, with how many
// runs reached it and the median, lowest and highest game time (minutes:seconds).
std::string BalanceTable(const std::vector<RunMilestones>& runs);

// `magicshop balance ...`: the autopilot runs, in parallel child processes of `program`, the
// table on standard output, the plot and the reports in the output folder. Exit status: 0 when
// every run finished, 1 otherwise, 2 on bad arguments.
int RunBalance(const AppOptions& options, const std::string& program);

}  // namespace magicshop::app
