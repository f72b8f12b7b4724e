#pragma once
#include <string>

#include "app/FrameTimes.h"
#include "app/GameSession.h"

namespace magicshop::app {

// The common end of a run in either mode: pause and quit the game, then write the report when
// one was asked for. Returns the exit status: 1 when the last save or the report could not be
// written, each said in one line.
// `split` (the window's) holds the frames' game and drawing parts.
struct FrameSplit {
    FrameTimes game;
    FrameTimes draw;
};
int FinishRun(GameSession& session, const std::string& mode, const std::string& endedBy,
              const FrameTimes& times, double wallSeconds, double loadSeconds,
              const FrameSplit* split = nullptr);

}  // namespace magicshop::app
