/*
 * Ends the session, then folds the outcome of the save, the recording and the report into one exit
 * status. The session ends first, so the checks and the report read it in its final state.
 */
#include "app/RunEnd.h"

#include <cstdio>

namespace magicshop::app {

int FinishRun(GameSession& session, const std::string& mode, const std::string& endedBy,
              const FrameTimes& times, double wallSeconds, double loadSeconds, const FrameSplit* split) {
    session.End();
    int status = 0;
    if (session.LastSaveFailed()) {
        std::fprintf(stderr, "magicshop: the game could not be saved in %s: the progress of this run is lost\n",
                     session.DataDirectory().c_str());
        status = 1;
    }
    const AppOptions& options = session.Options();
    // A failure so far only marks the status: the report is still written, and its success does
    // not reset the 1.
    if (!session.RecordingWritten()) status = 1;
    if (options.report.empty()) return status;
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
    // With no split, hasFrameSplit keeps the value MakeReport gave it, and that flag decides
    // whether ToJson writes the game and draw times.
    if (split) {
        report.hasFrameSplit = true;
        report.gameMsP50 = split->game.Percentile(50);
        report.gameMsP99 = split->game.Percentile(99);
        report.drawMsP50 = split->draw.Percentile(50);
        report.drawMsP99 = split->draw.Percentile(99);
    }
    std::string error;
    if (!report.Write(options.report, error)) {
        std::fprintf(stderr, "magicshop: %s\n", error.c_str());
        return 1;
    }
    return status;
}

}  // namespace magicshop::app
