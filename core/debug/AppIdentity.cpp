/*
 * Keeps one identity record for the whole process behind a mutex and passes it in and out by
 * value, so callers never hold a reference into it.
 */
#include "core/debug/AppIdentity.h"

#include <mutex>

namespace magicshop {
namespace {

struct IdentityState {
    std::mutex mutex;
    AppIdentity identity;
};

IdentityState& State() {
    static IdentityState* state = new IdentityState();  // never destroyed: threads may log during exit
    return *state;
}

}  // namespace

AppIdentity AppIdentity::Current() {
    IdentityState& state = State();
    // Held until the returned copy has been made.
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.identity;
}

void AppIdentity::SetCurrent(AppIdentity identity) {
    IdentityState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.identity = std::move(identity);
}

}  // namespace magicshop
