/*
 * Builds one set of SDKs around a shared clock and scheduler, and loads their settings. Of returns
 * the set held by the scene's dispatch system, or makes one from the scene's seed and installs it.
 * Pump then drives the timed work of the whole set.
 */
#include "engine/sdk/PlatformSdks.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/SdkDispatchSystem.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

// A seed of its own for each SDK's stream, far from the game's seed and from the other streams.
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream) {
    // The same seed and stream give the same result on every run, as unsigned overflow wraps.
    // Adding 1 makes stream 0 alter the seed too. Each step is reversible, so two seeds cannot
    // collide within one stream.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (stream + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t kAdsStream = 1;

}  // namespace

void PlatformSdkConfig::Fields(FieldVisitor& visitor) {
    Visit(visitor, "readiness", readiness);
    Visit(visitor, "ads", ads);
    Visit(visitor, "analytics", analytics);
    Visit(visitor, "notifications", notifications);
}

bool PlatformSdkConfig::LoadFile(const std::string& path, PlatformSdkConfig& config) {
    std::string text;
    // An unreadable file returns false without a warning, while text that fails to parse is also
    // logged.
    if (!Storage::ReadAllText(path, text)) return false;
    std::string error;
    if (!JsonText::Read(text, config, &error)) {
        Log::Warning("The SDK settings \"" + path + "\" could not be read: " + error);
        return false;
    }
    return true;
}

// Both analytics back-ends write to one log, told apart by name, but each has its own collection
// flag.
PlatformSdks::PlatformSdks(std::uint64_t seed, PlatformSdkConfig config)
    : seed_(seed),
      config_(std::move(config)),
      scheduler_(clock_),
      platformLog_("platform.log", clock_),
      analyticsLog_("analytics.log", clock_),
      crashLog_("crash_reporter.log", clock_),
      adsLog_("ads.log", clock_),
      notificationsLog_("notifications.log", clock_),
      firebaseAnalytics_("firebase", config_.analytics, analyticsLog_),
      appMetrica_("appmetrica", config_.analytics, analyticsLog_),
      crashReporter_(crashLog_),
      ads_(config_.ads, StreamSeed(seed, kAdsStream), scheduler_, adsLog_),
      notifications_(config_.notifications, scheduler_, clock_, notificationsLog_),
      readiness_(std::make_unique<PlatformReadinessCheck>(config_.readiness, scheduler_, platformLog_)) {}

PlatformSdks::~PlatformSdks() {
    // Destroyed first, because this joins the platform threads, which may still be writing to
    // platformLog_ or running a completion that uses the other SDKs.
    readiness_.reset();
}

void PlatformSdks::Pump(double realNow) {
    // Published before the tasks run, so that a task reading clock_ sees this pump's time.
    clock_.Publish(realNow);
    scheduler_.RunDue(realNow);
}

std::shared_ptr<PlatformSdks> PlatformSdks::Of(Scene& scene) {
    if (auto* system = scene.GetSystem<SdkDispatchSystem>()) return system->Sdks();
    auto sdks = std::make_shared<PlatformSdks>(scene.GetRandom().SeedValue());
    SdkDispatchSystem::Install(scene, sdks);
    return sdks;
}

std::shared_ptr<PlatformSdks> PlatformSdks::OfActiveScene() {
    Scene* scene = Scene::Active();
    // Callers must be ready for a null result.
    if (scene == nullptr) {
        Log::Warning("The platform SDKs cannot be reached without an active scene");
        return nullptr;
    }
    return Of(*scene);
}

}  // namespace engine
