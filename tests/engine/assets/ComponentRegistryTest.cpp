/*
 * Checks the registry that turns a component type name into a new component and a component back
 * into its name. Both tests work on the shared object from ComponentRegistry::Instance(), and
 * nothing here takes a name out again, so their expectations also hold when a name was registered
 * earlier.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/base/LogCapture.h"
#include "engine/ui/Text.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace engine::assets_test {
namespace {

class OtherProbe final : public Component {};

TEST(ComponentRegistryTest, ANameStandsForOneType) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    LogCapture log;
    EXPECT_TRUE(registry.Register<TestProbe>("TestProbe"));
    EXPECT_TRUE(registry.Register<TestProbe>("TestProbe"));  // again: harmless
    EXPECT_EQ(log.Size(), 0u);
    // The first type keeps the name. The checks below show that the refused type gained nothing:
    // it cannot be created under its own class name either, and NameOf gives an empty string for
    // it.
    EXPECT_FALSE(registry.Register<OtherProbe>("TestProbe"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Component type name \"TestProbe\" is already registered for "
                                        "engine::assets_test::TestProbe; engine::assets_test::(anonymous "
                                        "namespace)::OtherProbe was not registered"}));
    EXPECT_NE(std::dynamic_pointer_cast<TestProbe>(registry.Create("TestProbe")), nullptr);
    EXPECT_EQ(registry.Create("OtherProbe"), nullptr);
    TestProbe probe;
    OtherProbe other;
    EXPECT_EQ(registry.NameOf(probe), "TestProbe");
    EXPECT_EQ(registry.NameOf(other), "");
}

TEST(ComponentRegistryTest, EngineComponentsRegisterUnderTheirClassNames) {
    RegisterEngineComponents();
    // A second call must leave the names in place.
    RegisterEngineComponents();
    ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const char* name :
         {"Canvas", "RectTransform", "Text", "Button", "LayoutElement", "VerticalLayoutGroup"})
        EXPECT_TRUE(registry.Contains(name)) << name;
    EXPECT_NE(std::dynamic_pointer_cast<Text>(registry.Create("Text")), nullptr);
}

}  // namespace
}  // namespace engine::assets_test
