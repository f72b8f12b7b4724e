/*
 * Keeps the device kind in one process-wide atomic, desktop until Set is called, and turns a kind
 * into its name.
 */
#include "engine/base/DevicePlatform.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<DevicePlatform::Kind> current{DevicePlatform::Kind::Desktop};
}

DevicePlatform::Kind DevicePlatform::Current() {
    return current.load(std::memory_order_relaxed);
}

void DevicePlatform::Set(Kind kind) {
    current.store(kind, std::memory_order_relaxed);
}

const char* DevicePlatform::Name(Kind kind) {
    return kind == Kind::Mobile ? "mobile" : "desktop";
}

}  // namespace engine
