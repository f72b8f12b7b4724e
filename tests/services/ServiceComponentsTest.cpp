/*
 * Checks the service components from two sides: the component registry must build each one from
 * its name as the right type, and the remote config component, once placed in a scene, must leave
 * no trace in MC or on disk.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "services/ServiceComponents.h"
#include "services/ads/AdController.h"
#include "services/ads/Advertisement.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsController.h"
#include "services/notifications/FirebaseRemoteConfigComponent.h"
#include "services/notifications/MobileNotificationsComponent.h"

using namespace magicshop;
using services_test::ServicesTest;

TEST(ServiceComponents, EveryServiceComponentIsKnownByItsName) {
    RegisterServiceComponents();
    // The second call checks that registering again is harmless: the lookups below must still
    // succeed.
    RegisterServiceComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    // The cast gives null for a component of another type, so a name bound to the wrong class
    // fails too.
    EXPECT_NE(std::dynamic_pointer_cast<Advertisement>(registry.Create("Advertisement")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AdController>(registry.Create("AdController")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Analytics>(registry.Create("Analytics")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AnalyticsController>(registry.Create("AnalyticsController")),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MobileNotificationsComponent>(
                  registry.Create("MobileNotificationsComponent")),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FirebaseRemoteConfigComponent>(
                  registry.Create("FirebaseRemoteConfigComponent")),
              nullptr);
}

TEST_F(ServicesTest, RemoteConfigDoesNothingNotEvenRegister) {
    auto* config = Add<FirebaseRemoteConfigComponent>("RemoteConfig");
    FirebaseRemoteConfigComponent* found = nullptr;
    EXPECT_FALSE(MC::Instance()->GetSingleComponent(config, found, false));
    // One second is four frames of 0.25 s, giving per-frame work a chance to show.
    harness->StepSeconds(1);
    // SetUp makes a new, empty data directory, so an "sdk" folder here could only come from this
    // run.
    EXPECT_FALSE(engine::Storage::Exists(engine::Storage::Combine(directory, "sdk")));
}
