#pragma once
#include <memory>
#include <vector>

#include "engine/tweens/Tween.h"

namespace engine {

// A timeline of tweens, pauses and actions that plays as one tween. Made by Tweens::Sequence().
//
//   Append(t)             t starts when everything added so far has ended;
//   Join(t)               t starts together with the tween, pause or action added last;
//   Insert(at, t)         t starts `at` seconds into the sequence;
//   Prepend(t)            t plays first, everything else moves later by its length;
//   AppendInterval(s)     a pause at the end;  PrependInterval(s): a pause at the start;
//   AppendCallback(f)     f runs at the current end;  InsertCallback(at, f): f runs at `at`.
//
// The sequence owns the tweens added to it: they are no longer advanced by the manager, and each
// one takes its delay and all its loops into the timeline (a tween that loops for ever plays
// once). A tween starts (reads its start values) when the timeline first reaches it, so a move
// appended after another starts where the first one ended. Actions and tweens at the same moment
// run in the order they were added. Build a sequence in the frame it is made: a sequence that
// has started, or that is inside another sequence, can no longer be changed.
//
// Loops: Restart rewinds the nested tweens to their start values (in reverse order, running no
// actions) and plays the timeline again; Yoyo plays every second loop backwards, running the
// actions it passes on the way; Incremental plays like Restart. The sequence's ease bends its
// timeline (linear by default).
class Sequence final : public TweenOf<Sequence> {
public:
    Sequence();
    ~Sequence() override;

    std::shared_ptr<Sequence> Append(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Prepend(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Join(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Insert(float atPosition, std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> PrependInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Action callback);
    std::shared_ptr<Sequence> InsertCallback(float atPosition, Action callback);

    // Tweens and actions on the timeline.
    size_t Count() const { return entries_.size(); }

protected:
    void Startup() override;
    void Render(const Position& from, const Position& to, bool silent) override;
    double LoopDuration() const override { return duration_; }
    void ReleaseClosures() override;
    void KillChildren() override;

private:
    struct Entry {
        double start = 0;
        double length = 0;
        std::shared_ptr<Tween> tween;  // or
        Action callback;
    };

    bool CanChange();
    bool Accepts(const std::shared_ptr<Tween>& tween);
    void Adopt(const std::shared_ptr<Tween>& tween, double at);
    void AddEntry(Entry entry);
    void ShiftAll(double seconds);
    // Plays the timeline of one loop from `from` to `to` seconds (either direction).
    void Pass(double from, double to, bool silent);
    // Puts every started nested tween back to its start, latest first, running nothing.
    void RewindChildren();
    double TimelineAt(const Position& p) const;

    std::vector<Entry> entries_;  // by start time; equal starts in the order added
    double duration_ = 0;
    double lastInsert_ = 0;
    bool passIncludesStart_ = true;  // the next pass starts at the beginning of a loop
};

}  // namespace engine
