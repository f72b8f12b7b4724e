#include "app/RunEnd.h"

#include <cstdio>

namespace magicshop::app {

int FinishRun(GameSession& session, const std::string& mode, const std::string& endedBy,
              const FrameTimes& times, double wallSeconds, double loadSeconds) {
    session.End();
    const AppOptions& options = session.Options();
    if (!session.RecordingWritten()) return 1;
    if (options.report.empty()) return 0;
    RunReport report = session.MakeReport();
    report.mode = mode;
    report.endedBy = endedBy;
    // A replay steps the recorded frames, not a fixed delta.
    report.fixedDt = options.headless && options.replay.empty() ? options.fixedDt : 0;
    report.wallSeconds = wallSeconds;
    report.loadSeconds = loadSeconds;
    report.frameMsP50 = times.Percentile(50);
    report.frameMsP99 = times.Percentile(99);
    report.frameMsMax = times.Max();
    std::string error;
    if (!report.Write(options.report, error)) {
        std::fprintf(stderr, "magicshop: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace magicshop::app
