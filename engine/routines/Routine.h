#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class Component;
class Scene;

// What a suspended routine waits for before the scheduler resumes it.
struct RoutineState {
    enum class Wait { None, NextFrame, ScaledSeconds, RealSeconds, Until };

    Scene* scene = nullptr;
    Component* host = nullptr;
    std::coroutine_handle<> root;  // owned: destroyed when the routine ends or stops
    std::coroutine_handle<> leaf;  // the innermost routine of the await chain, resumed next
    Wait wait = Wait::None;
    double until = 0;
    std::int64_t waitFrame = 0;
    std::function<bool()> predicate;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    std::uint64_t id = 0;
};

// The part of a routine's promise that the awaitables need.
struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;  // the routine awaiting this one, if any

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            RoutinePromiseBase& p = self.promise();
            if (p.parent) {
                if (p.state) p.state->leaf = p.parent;
                return p.parent;  // hand control back to the awaiting routine at once
            }
            if (p.state) p.state->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <typename T>
struct RoutinePromiseValue : RoutinePromiseBase {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
};
template <>
struct RoutinePromiseValue<void> : RoutinePromiseBase {
    void return_void() {}
};

// A timed routine: a C++20 coroutine that waits in game time and resumes on later frames.
// `BasicRoutine<T>` hands a value of type T to the routine that awaits it; `Routine` hands none.
// Routines are lazy: they run when started by a host (Component::StartRoutine) or awaited.
template <typename T>
class BasicRoutine {
public:
    struct promise_type : RoutinePromiseValue<T> {
        BasicRoutine get_return_object() {
            return BasicRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    BasicRoutine() = default;
    explicit BasicRoutine(Handle h) : handle_(h) {}
    BasicRoutine(BasicRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    BasicRoutine& operator=(BasicRoutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    BasicRoutine(const BasicRoutine&) = delete;
    ~BasicRoutine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one; the awaiter resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            RoutinePromiseBase& parent = awaiting.promise();
            child.promise().state = parent.state;
            child.promise().parent = awaiting;
            if (parent.state) parent.state->leaf = child;
            return child;
        }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) {
                if (child && child.promise().value) return std::move(*child.promise().value);
                return T{};
            }
        }
    };
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    Handle handle_;
};

using Routine = BasicRoutine<void>;
template <typename T>
using RoutineOf = BasicRoutine<T>;

// ---- What a routine can wait for --------------------------------------------------------------

namespace detail {
void SetWait(RoutineState* state, RoutineState::Wait wait, double seconds, std::function<bool()> predicate);
}

struct WaitAwaiterBase {
    RoutineState::Wait wait;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::SetWait(h.promise().state, wait, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (at the earliest on the next frame).
inline WaitAwaiterBase WaitForSeconds(double seconds) {
    return {RoutineState::Wait::ScaledSeconds, seconds, {}};
}
// Resumes once `seconds` of real time have passed (the scene's clock; virtual in headless runs).
inline WaitAwaiterBase WaitForSecondsRealtime(double seconds) {
    return {RoutineState::Wait::RealSeconds, seconds, {}};
}
// Resumes on the next frame.
inline WaitAwaiterBase NextFrame() { return {RoutineState::Wait::NextFrame, 0, {}}; }
// Resumes on the first later frame on which the condition holds.
inline WaitAwaiterBase WaitUntil(std::function<bool()> condition) {
    return {RoutineState::Wait::Until, 0, std::move(condition)};
}
inline WaitAwaiterBase WaitWhile(std::function<bool()> condition) {
    return {RoutineState::Wait::Until, 0, [c = std::move(condition)] { return !c(); }};
}

// Names a started routine, to stop it or ask whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    bool IsEmpty() const { return state_.expired() && !set_; }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }
    explicit operator bool() const { return IsRunning(); }
    void MarkSet() { set_ = true; }

private:
    std::weak_ptr<RoutineState> state_;
    bool set_ = false;
};

}  // namespace engine
