#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

// Identifies a lambda subscription so that it can be removed later.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// A multicast event. Subscriptions are kept in order and called in that order. Two subscriptions
// are equal when they name the same target and the same handler. A raise calls exactly the
// subscriptions present when it began, even if handlers subscribe or unsubscribe meanwhile.
// Unsubscribing removes the most recent equal subscription. Raising without subscribers does nothing.
template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Entry e = MakeMemberEntry(target, method);
        e.call = [target, method](Args... args) { (target->*method)(args...); };
        Append(std::move(e));
    }
    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        RemoveLastEqual(MakeMemberEntry(target, method));
    }

    void Subscribe(void (*function)(Args...)) {
        Entry e = MakeFunctionEntry(function);
        e.call = function;
        Append(std::move(e));
    }
    void Unsubscribe(void (*function)(Args...)) { RemoveLastEqual(MakeFunctionEntry(function)); }

    // A lambda or any callable; it is removed again through the token.
    EventToken Subscribe(std::function<void(Args...)> handler) {
        Entry e;
        e.token = ++nextToken_;
        e.call = std::move(handler);
        Append(std::move(e));
        return EventToken{e.token};
    }
    void Unsubscribe(EventToken token) {
        if (!token) return;
        Entry key;
        key.token = token.id;
        RemoveLastEqual(key);
    }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = entries_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) e.call(args...);
    }

    bool HasSubscribers() const { return entries_ && !entries_->empty(); }
    size_t SubscriberCount() const { return entries_ ? entries_->size() : 0; }
    void Clear() { entries_.reset(); }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* target = nullptr;
        const std::type_info* handlerType = nullptr;
        MethodBytes handler{};
        std::uint64_t token = 0;
        std::function<void(Args...)> call;

        bool SameAs(const Entry& o) const {
            if (token != 0 || o.token != 0) return token == o.token;
            return target == o.target && handlerType != nullptr && o.handlerType != nullptr &&
                   *handlerType == *o.handlerType && handler == o.handler;
        }
    };
    using List = std::vector<Entry>;

    template <typename T>
    static Entry MakeMemberEntry(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member pointer too large");
        Entry e;
        e.target = target;
        e.handlerType = &typeid(method);
        std::memcpy(e.handler.data(), &method, sizeof(method));
        return e;
    }
    static Entry MakeFunctionEntry(void (*function)(Args...)) {
        Entry e;
        e.handlerType = &typeid(function);
        std::memcpy(e.handler.data(), &function, sizeof(function));
        return e;
    }

    // Copy on write: a raise in progress keeps iterating its own snapshot.
    void Append(Entry e) {
        auto next = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        next->push_back(std::move(e));
        entries_ = std::move(next);
    }
    void RemoveLastEqual(const Entry& key) {
        if (!entries_) return;
        for (size_t i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i].SameAs(key)) {
                auto next = std::make_shared<List>(*entries_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                entries_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> entries_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace engine
