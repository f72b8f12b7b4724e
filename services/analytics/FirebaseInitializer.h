#pragma once
#include <atomic>
#include <functional>
#include <mutex>

#include "engine/base/Event.h"
#include "engine/sdk/PlatformReadinessCheck.h"

namespace engine {
class AnalyticsBackendSdk;
}

namespace magicshop {

// Resolves the analytics platform's dependencies once per run and announces that it is ready;
// analytics events are sent and the advertising SDK is initialised only after that.
//
// The platform completes its check on a thread of its own, and the completion step (enable
// collection, log, set IsFixDependencies, raise OnInitialized) runs there: the handlers of
// OnInitialized run on the platform's thread. So the state here is atomic and the event is guarded
// by a lock held during a raise: a subscriber that unsubscribes on the main thread (a destructor)
// waits for a raise in progress to end and is never called afterwards.
class FirebaseInitializer {
public:
    static constexpr const char* FirebaseNotFound = "Firebase not found!";

    // Starts the check unless it succeeded already or one is under way.
    static void InitFirebase();

    static engine::EventToken SubscribeOnInitialized(std::function<void()> handler);
    static void UnsubscribeOnInitialized(engine::EventToken token);

    // The dependencies were resolved; false until then, true for the rest of the run.
    static bool IsFixDependencies() { return isFixDependencies_.load(std::memory_order_acquire); }
    static bool RequestMade() { return requestMade_.load(std::memory_order_acquire); }

    // Back to the state of a new run (no check made, no subscribers), for a second run in one
    // process (tests, tools). Not for use while a check is under way.
    static void ResetForNewRun();

private:
    static void Completed(engine::DependencyStatus status, engine::AnalyticsBackendSdk* analytics);

    static inline std::atomic<bool> requestMade_{false};
    static inline std::atomic<bool> isFixDependencies_{false};
    static inline std::recursive_mutex eventMutex_;
    static inline engine::Event<> onInitialized_;
};

}  // namespace magicshop
