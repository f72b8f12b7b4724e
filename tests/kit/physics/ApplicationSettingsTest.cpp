/*
 * Checks how the settings component passes a frame rate and a sleep timeout on to the
 * application-wide AppSettings. Stored values take effect when the component comes to life, while
 * the two request methods act at once. AppSettings is shared by the tests, so those that check
 * creation first overwrite it with values no case expects.
 */
#include <gtest/gtest.h>

#include "engine/base/AppSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "kit/physics/ApplicationSettings.h"

using namespace engine;
using namespace magicshop;

namespace {

// Values no case asks for, so that a case that sets nothing fails.
void ScrambleAppSettings() {
    AppSettings::SetTargetFrameRate(7);
    AppSettings::SetSleepTimeout(12345);
}

}  // namespace

TEST(ApplicationSettings, WithTheDefaultsTheAppAsksFor60FramesAndNeverDims) {
    ScrambleAppSettings();
    SceneHarness h;
    h.GetScene().CreateGameObject("Settings")->AddComponent<ApplicationSettings>();
    EXPECT_EQ(AppSettings::TargetFrameRate(), 60);
    // The named constant is compared here and its number below, so a change of either one is
    // caught.
    EXPECT_EQ(AppSettings::SleepTimeout(), AppSettings::kNeverSleep);
    EXPECT_EQ(AppSettings::kNeverSleep, -1);
}

TEST(ApplicationSettings, EditorValuesAreAppliedWhenTheComponentIsCreated) {
    struct Case {
        const char* name;
        FrameRate rate;
        SleepTimeoutPreference preference;
        int custom;
        int expectedRate;
        int expectedSleep;
    };
    // The custom value 120 is also given where it must be ignored. The last case passes a custom
    // timeout of 0, which is applied as it is and not taken for a missing value.
    const Case cases[] = {
        {"custom timeout", FrameRate::_30, SleepTimeoutPreference::Custom, 120, 30, 120},
        {"never sleep", FrameRate::_120, SleepTimeoutPreference::NeverSleep, 120, 120, -1},
        {"system setting", FrameRate::_24, SleepTimeoutPreference::SystemSetting, 120, 24, -2},
        {"unknown preference follows the system", FrameRate::_300, static_cast<SleepTimeoutPreference>(7),
         120, 300, -2},
        {"59", FrameRate::_59, SleepTimeoutPreference::Custom, 0, 59, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrambleAppSettings();
        SceneHarness h;
        // Made inactive so that the editor values are in place before it is created.
        GameObject* o = h.GetScene().CreateGameObject("Settings");
        o->SetActive(false);
        auto* settings = o->AddComponent<ApplicationSettings>();
        settings->SetTargetFrameRate(c.rate);
        settings->SetSleepTimeoutPreference(c.preference);
        settings->SetCustomSleepTimeoutPreference(c.custom);
        // Still the scrambled rate: the setters only store their values until the object is
        // activated.
        EXPECT_EQ(AppSettings::TargetFrameRate(), 7);
        o->SetActive(true);
        EXPECT_EQ(AppSettings::TargetFrameRate(), c.expectedRate);
        EXPECT_EQ(AppSettings::SleepTimeout(), c.expectedSleep);
    }
}

TEST(ApplicationSettings, OperationsRequestAtOnce) {
    SceneHarness h;
    auto* settings = h.GetScene().CreateGameObject("Settings")->AddComponent<ApplicationSettings>();
    settings->SetFrameRate(FrameRate::_150);
    EXPECT_EQ(AppSettings::TargetFrameRate(), 150);
    // Stores 45 without choosing it; the next call selects the custom mode and reads the stored
    // number, so the order matters.
    settings->SetCustomSleepTimeoutPreference(45);
    settings->SetSleepTimeout(SleepTimeoutPreference::Custom);
    EXPECT_EQ(AppSettings::SleepTimeout(), 45);
    settings->SetSleepTimeout(SleepTimeoutPreference::SystemSetting);
    EXPECT_EQ(AppSettings::SleepTimeout(), AppSettings::kSystemSetting);
}
