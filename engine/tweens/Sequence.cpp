/*
 * Builds a timeline of tweens, pauses and callbacks ordered by start time, and plays it by moving
 * each nested tween to its own local time. The building methods check that the sequence may still
 * change, then place an entry or stretch duration_, while lastInsert_ remembers where Join goes.
 * When playing, Render converts two positions to timeline seconds and splits the move into a Pass
 * per loop. passIncludesStart_ tells the next Pass whether entries lying exactly on its starting
 * edge still have to run. A callback can kill the sequence, so the passes stop as soon as Killed()
 * is true.
 */
#include "engine/tweens/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Sequence::Sequence() : TweenOf<Sequence>(Ease::Linear) {}

// A nested tween can outlive the sequence through another shared handle, so its raw back pointer
// is cleared.
Sequence::~Sequence() {
    for (Entry& e : entries_)
        if (e.tween) e.tween->parent_ = nullptr;
}

// ---- Building ------------------------------------------------------------------------------------

bool Sequence::CanChange() {
    if (Killed()) return false;
    if (IsStarted() || nested_) {
        Log::Warning("A sequence that has started or is inside another sequence cannot be changed.");
        return false;
    }
    return true;
}

bool Sequence::Accepts(const std::shared_ptr<Tween>& tween) {
    if (!CanChange()) return false;
    if (!tween) {
        Log::Warning("An empty tween cannot be added to a sequence.");
        return false;
    }
    if (tween.get() == this) {
        Log::Warning("A sequence cannot contain itself.");
        return false;
    }
    if (tween->nested_) {
        Log::Warning("The tween is already in a sequence.");
        return false;
    }
    if (!tween->IsActive()) {
        Log::Warning("A killed tween cannot be added to a sequence.");
        return false;
    }
    if (tween->started_ || tween->elapsed_ > 0) {
        Log::Warning("A tween that has started cannot be added to a sequence.");
        return false;
    }
    // An endless tween has an infinite FullDuration, which would make its entry and the whole
    // timeline infinite.
    if (tween->loops_ < 0) {
        Log::Warning("A tween inside a sequence cannot loop for ever; it plays its loop once.");
        tween->loops_ = 1;
    }
    return true;
}

void Sequence::Adopt(const std::shared_ptr<Tween>& tween, double at) {
    tween->nested_ = true;
    tween->parent_ = this;
    // Play does nothing on a nested tween, so a pause set earlier could not be lifted afterwards.
    tween->paused_ = false;
    Entry e;
    e.start = at;
    e.length = tween->FullDuration();
    e.tween = tween;
    AddEntry(std::move(e));
}

void Sequence::AddEntry(Entry entry) {
    lastInsert_ = entry.start;
    duration_ = std::max(duration_, entry.start + entry.length);
    // upper_bound finds the place after entries with an equal start, which keeps them in the order
    // they were added.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    entries_.insert(at, std::move(entry));
}

// Every start moves by the same amount, so the entries stay sorted.
void Sequence::ShiftAll(double seconds) {
    for (Entry& e : entries_) e.start += seconds;
    lastInsert_ += seconds;
    duration_ += seconds;
}

std::shared_ptr<Sequence> Sequence::Append(std::shared_ptr<Tween> tween) {
    if (Accepts(tween)) Adopt(tween, duration_);
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::Prepend(std::shared_ptr<Tween> tween) {
    if (Accepts(tween)) {
        // The shift comes first so that the new tween is not moved itself. Prepending 2 seconds to
        // a 3 second timeline moves an entry at 0 to 2 and makes the duration 5.
        ShiftAll(tween->FullDuration());
        Adopt(tween, 0);
    }
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::Join(std::shared_ptr<Tween> tween) {
    if (Accepts(tween)) Adopt(tween, lastInsert_);
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, std::shared_ptr<Tween> tween) {
    if (Accepts(tween)) Adopt(tween, std::max(0.0f, atPosition));
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (CanChange()) {
        // A pause is only extra duration, without an entry. After 2 seconds of content and a 1
        // second pause, Join starts a tween at 2 and Append starts one at 3.
        lastInsert_ = duration_;
        duration_ += std::max(0.0f, seconds);
    }
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float seconds) {
    if (CanChange()) ShiftAll(std::max(0.0f, seconds));
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Action callback) {
    if (CanChange() && callback) {
        Entry e;
        e.start = duration_;
        e.callback = std::move(callback);
        AddEntry(std::move(e));
    }
    return SharedSelf();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atPosition, Action callback) {
    if (CanChange() && callback) {
        Entry e;
        e.start = std::max(0.0f, atPosition);
        e.callback = std::move(callback);
        AddEntry(std::move(e));
    }
    return SharedSelf();
}

// ---- Playing -------------------------------------------------------------------------------------

void Sequence::Startup() {
    passIncludesStart_ = true;
}

double Sequence::TimelineAt(const Position& p) const {
    if (GetEase() == Ease::Linear) {
        // Kept in double seconds, so that nested tweens start exactly at their place.
        double t = p.complete ? duration_ : std::clamp(p.time, 0.0, duration_);
        if (GetLoopType() == LoopType::Yoyo && p.loop % 2 == 1) t = duration_ - t;
        return t;
    }
    double eased = EvaluateEase(GetEase(), LoopFraction(p));
    // Curves that overshoot would leave the timeline, so the result is held within it.
    return std::clamp(duration_ * eased, 0.0, duration_);
}

void Sequence::Render(const Position& from, const Position& to, bool silent) {
    if (duration_ <= 0) {  // only actions and zero-length tweens: one pass, whatever the loops
        Pass(0, 0, silent);
        return;
    }
    // Direction is judged by total seconds played, not by timeline position, because on an odd
    // yoyo loop the timeline falls while the played time grows.
    double playedFrom = static_cast<double>(from.loop) * duration_ + (from.complete ? duration_ : from.time);
    double playedTo = static_cast<double>(to.loop) * duration_ + (to.complete ? duration_ : to.time);
    if (playedTo < playedFrom) {
        // Backwards: only a sequence inside a yoyo sequence, or one being rewound, goes here.
        if (to.loop == from.loop) {
            Pass(TimelineAt(from), TimelineAt(to), silent);
        } else {
            // Going back across a loop boundary does not retrace the loops: the children are
            // rewound, then moved silently from 0 to the target, so no callback runs.
            RewindChildren();
            passIncludesStart_ = true;
            Pass(0, TimelineAt(to), true);
        }
        return;
    }
    std::int64_t loop = from.loop;
    double at = TimelineAt(from);
    // Finishes each loop that was crossed before entering the next. On a 4 second yoyo timeline,
    // going from loop 0 at 3 to loop 2 at 1 makes the passes 3 to 4, 4 to 0 and 0 to 1.
    while (loop < to.loop) {
        double loopEnd = TimelineAt(Position{loop, duration_, false});
        Pass(at, loopEnd, silent);
        if (Killed()) return;
        ++loop;
        if (GetLoopType() == LoopType::Yoyo) {
            at = loopEnd;  // turn round where the loop ended
        } else {
            RewindChildren();
            if (Killed()) return;
            at = 0;
            passIncludesStart_ = true;
        }
    }
    Pass(at, TimelineAt(to), silent);
}

void Sequence::Pass(double from, double to, bool silent) {
    // Taken and cleared before any entry runs, so the flag applies to this pass alone.
    bool includeStart = passIncludesStart_;
    passIncludesStart_ = false;
    // Entries are never added once the sequence plays, so indices stay valid through actions.
    if (from <= to) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.start > to) break;
            double end = e.start + e.length;
            // Skips what ended at or before the starting edge, because the previous pass covered
            // it. A callback at 2 runs in the pass 0 to 2 and not again in 2 to 3; includeStart
            // lets one at 0 run in a loop's first pass.
            if (!(end > from || (includeStart && end >= from))) continue;
            if (e.tween) {
                // Past its end the child gets its exact stored length, since a subtraction could
                // round to just below it and leave the child unfinished.
                double local = to >= end ? e.length : std::clamp(to - e.start, 0.0, e.length);
                e.tween->GotoElapsed(local, silent);
            } else if (!silent) {
                Invoke(e.callback);
            }
            if (Killed()) return;
        }
    } else {
        for (size_t i = entries_.size(); i-- > 0;) {
            const Entry& e = entries_[i];
            double end = e.start + e.length;
            // This cannot stop the loop early: entries are sorted by start, not by end, so a long
            // one further down the list may still reach into the range.
            if (end < to) continue;
            if (!(e.start < from || (includeStart && e.start <= from))) continue;
            if (e.tween) {
                double local = to <= e.start ? 0.0 : std::clamp(to - e.start, 0.0, e.length);
                e.tween->GotoElapsed(local, silent);
            } else if (!silent) {
                Invoke(e.callback);
            }
            if (Killed()) return;
        }
    }
}

void Sequence::RewindChildren() {
    // Latest first, so that when several tweens change one value the earliest start value is
    // written last: after moves 0 to 1 and 1 to 2, this writes 1 and then 0.
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (e.tween && e.tween->started_) e.tween->GotoElapsed(0, true);
        if (Killed()) return;
    }
}

// Uses KillNow because Kill refuses nested tweens.
void Sequence::KillChildren() {
    for (Entry& e : entries_)
        if (e.tween) e.tween->KillNow();
}

void Sequence::ReleaseClosures() {
    for (Entry& e : entries_) {
        if (e.tween) e.tween->ReleaseClosures();
        e.callback = nullptr;
    }
    Tween::ReleaseClosures();
}

}  // namespace engine
