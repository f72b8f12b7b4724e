#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

// A notification a simulated SDK sends to the app (an ad loaded, a notification received).
// Subscribing and unsubscribing are safe from any thread, since the app may subscribe from the
// platform's thread. The SDKs deliver on the main thread only, from the dispatch system's pump,
// to the subscribers present when the delivery began, with no lock held: a subscriber may
// subscribe, unsubscribe or call the SDK again.
template <typename... Args>
class SdkNotification {
public:
    SdkNotification() = default;
    SdkNotification(const SdkNotification&) = delete;
    SdkNotification& operator=(const SdkNotification&) = delete;

    EventToken Subscribe(std::function<void(Args...)> handler) {
        std::lock_guard lock(mutex_);
        auto next = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        next->push_back(Entry{++nextToken_, std::move(handler)});
        entries_ = std::move(next);
        return EventToken{nextToken_};
    }

    void Unsubscribe(EventToken token) {
        if (!token) return;
        std::lock_guard lock(mutex_);
        if (!entries_) return;
        auto next = std::make_shared<List>(*entries_);
        std::erase_if(*next, [&](const Entry& e) { return e.token == token.id; });
        entries_ = std::move(next);
    }

    void Deliver(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = entries_;
        }
        if (!snapshot) return;
        for (const Entry& e : *snapshot) e.handler(args...);
    }

    size_t SubscriberCount() const {
        std::lock_guard lock(mutex_);
        return entries_ ? entries_->size() : 0;
    }

private:
    struct Entry {
        std::uint64_t token;
        std::function<void(Args...)> handler;
    };
    using List = std::vector<Entry>;

    mutable std::mutex mutex_;
    std::shared_ptr<const List> entries_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace engine
