/*
 * Runs the platform's dependency check and turns its outcome into two flags and one event.
 * InitFirebase starts the check on the calling thread and Completed ends it on the platform's. The
 * flags are atomic so that either thread can read them, while the list of handlers is touched only
 * under eventMutex_.
 */
#include "services/analytics/FirebaseInitializer.h"

#include "engine/base/Log.h"
#include "engine/sdk/PlatformSdks.h"

namespace magicshop {

engine::EventToken FirebaseInitializer::SubscribeOnInitialized(std::function<void()> handler) {
    std::lock_guard lock(eventMutex_);
    return onInitialized_.Subscribe(std::move(handler));
}

void FirebaseInitializer::UnsubscribeOnInitialized(engine::EventToken token) {
    std::lock_guard lock(eventMutex_);
    onInitialized_.Unsubscribe(token);
}

void FirebaseInitializer::InitFirebase() {
    if (IsFixDependencies() || RequestMade()) return;
    auto sdks = engine::PlatformSdks::OfActiveScene();
    if (!sdks) return;
    // Set before the check starts: a quick completion on the other thread could otherwise clear
    // the flag first and leave it stuck at true.
    requestMade_.store(true, std::memory_order_release);
    // The platform's SDKs outlive the check's thread (it is joined before they go), so the
    // completion may keep a plain pointer.
    engine::AnalyticsBackendSdk* analytics = &sdks->FirebaseAnalytics();
    sdks->Readiness().CheckAndFixDependenciesAsync(
        [analytics](engine::DependencyStatus status) { Completed(status, analytics); });
}

void FirebaseInitializer::Completed(engine::DependencyStatus status, engine::AnalyticsBackendSdk* analytics) {
    if (status == engine::DependencyStatus::Available) {
        analytics->SetAnalyticsCollectionEnabled(true);
        engine::Log::Info("Init Firebase");
        // Set before the raise, so that a handler asking IsFixDependencies already sees true.
        isFixDependencies_.store(true, std::memory_order_release);
        std::lock_guard lock(eventMutex_);
        onInitialized_.Invoke();
    } else {
        engine::Log::Error(engine::FormatMessage("Could not resolve all Firebase dependencies: {0}",
                                                 {engine::DependencyStatusName(status)}));
    }
    // Cleared last: after a success IsFixDependencies already blocks a second check, and after a
    // failure InitFirebase may try again.
    requestMade_.store(false, std::memory_order_release);
}

void FirebaseInitializer::ResetForNewRun() {
    std::lock_guard lock(eventMutex_);
    onInitialized_.Clear();
    isFixDependencies_.store(false);
    requestMade_.store(false);
}

}  // namespace magicshop
