/*
 * Checks ConversionModule, which takes an input and a key, looks up a recipe for the key, consumes
 * the input at once and hands over the output when the work time has passed. A Furnace sets up a
 * module whose functions and callbacks write to one journal, so most tests simply compare the
 * order of the entries. Time moves only through the scene harness. The other tests cover refused
 * conversions and their warnings, ways to cut a conversion short, and functions that are missing
 * or replaced later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/EngineRegistration.h"
#include "engine/base/LogCapture.h"
#include "engine/testing/SceneHarness.h"
#include "kit/conversion/ConversionModule.h"
#include "kit/conversion/IConvertible.h"
#include "kit/resources/Resource.h"

using namespace engine;
using namespace magicshop;

namespace {

// Adds nothing to Component; the module just needs a component of a live object to be its host.
class Host : public Component {};

// A recipe asset keyed by names.
class NameRecipe : public ConversionRecipe<std::string> {
public:
    // Fills the fields inherited from the recipe base: input is the key a conversion is looked up
    // by, output the key given to the output creator.
    NameRecipe(std::string from, std::string to) {
        input = std::move(from);
        output = std::move(to);
    }
};

// An ore that knows its kind.
struct Ore : IConvertible<std::string> {
    explicit Ore(std::string k) : kind(std::move(k)) {}
    std::string Matcher() const override { return kind; }
    std::string kind;
};

using Module = ConversionModule<std::string, std::shared_ptr<Ore>>;

// Keeps the order of the pairs, which matters because the first recipe with a fitting input is the
// one used.
Module::Recipes Recipes(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Module::Recipes recipes;
    for (const auto& [from, to] : pairs) recipes.push_back(std::make_shared<NameRecipe>(from, to));
    return recipes;
}

// A furnace: a module whose functions note what they were given, and when.
struct Furnace {
    SceneHarness harness{0.1f};
    GameObject* object = nullptr;
    Host* host = nullptr;
    std::vector<std::string> journal;
    std::unique_ptr<Module> module;

    // Two recipes share the input "Ore", so a conversion that makes an Ingot and no Slag shows
    // that the first match wins.
    explicit Furnace(
        Module::Recipes recipes = Recipes({{"Ore", "Ingot"}, {"Ore", "Slag"}, {"Sand", "Glass"}})) {
        RegisterEngineComponents();
        object = harness.GetScene().CreateGameObject("Furnace");
        host = object->AddComponent<Host>();
        // The functions and callbacks capture this furnace, so it must stay in place while the
        // module can still call them.
        module = std::make_unique<Module>(
            host,
            [this](const std::string& key) {
                journal.push_back("made " + key);
                return std::make_shared<Ore>(key);
            },
            [this](std::shared_ptr<Ore> input) { journal.push_back("consumed " + input->kind); },
            [this](std::shared_ptr<Ore> output) { journal.push_back("default got " + output->kind); },
            std::move(recipes));
        // Without this the work time would be 0 and the output would come on the next frame.
        module->SetWorkDuration(1.0f);
        module->ConversionStartedCallback.Subscribe([this] { journal.push_back("started"); });
        module->ConversionStoppedCallback.Subscribe([this] { journal.push_back("stopped"); });
    }

    // A null handler leaves the output to the module's default handler, seen as "default got" in
    // the journal.
    void Convert(const std::string& kind, Module::OutputHandler handler = nullptr) {
        auto ore = std::make_shared<Ore>(kind);
        module->Convert(ore, ore->Matcher(), std::move(handler));
    }
};

}  // namespace

TEST(ConversionModule, ConsumesTheInputAtOnceAndMakesTheFirstRecipesOutputAfterTheWork) {
    Furnace f;
    // The handler given here stands in for the default one, so no "default got" entry appears.
    f.Convert("Ore", [&](std::shared_ptr<Ore> out) { f.journal.push_back("handler got " + out->kind); });
    EXPECT_TRUE(f.module->IsWorks());
    EXPECT_EQ(f.journal, (std::vector<std::string>{"started", "consumed Ore"}));
    f.harness.StepSeconds(0.85);
    EXPECT_TRUE(f.module->IsWorks());
    EXPECT_EQ(f.journal.size(), 2u) << "nothing made before the work time is over";
    // 0.85 and 0.15 seconds add up to the full second of work.
    f.harness.StepSeconds(0.15);
    EXPECT_FALSE(f.module->IsWorks());
    // The output is made and handed over before the stop is announced, so a stop listener can
    // count on the output having been delivered.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"started", "consumed Ore", "made Ingot",
                                                   "handler got Ingot", "stopped"}));
}

TEST(ConversionModule, ASecondConversionIsRefusedWhileOneRunsAndAcceptedAfterItStopped) {
    Furnace f;
    LogCapture log;
    f.Convert("Ore");
    // The refused input is not consumed: the journal has no "consumed Sand" until the conversion
    // started after the first one stopped.
    f.Convert("Sand");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Conversion is run now, can not run new conversion."), 1);
    f.harness.StepSeconds(1.05);
    f.Convert("Sand");
    f.harness.StepSeconds(1.05);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"started", "consumed Ore", "made Ingot",
                                                   "default got Ingot", "stopped", "started", "consumed Sand",
                                                   "made Glass", "default got Glass", "stopped"}));
}

TEST(ConversionModule, RefusesWithoutRecipesOrWithoutARecipeForTheKey) {
    struct Case {
        Module::Recipes recipes;
        std::string kind;
        std::string warning;
    };
    // An empty list and a list without a fitting recipe are refused with different warnings.
    const Case cases[] = {
        {{}, "Ore", "Configs is null or empty."},
        {Recipes({{"Sand", "Glass"}}), "Ore", "Config with matcher of input Ore not found."},
    };
    for (const Case& c : cases) {
        Furnace f(c.recipes);
        LogCapture log;
        // The input is shown by its text in the message.
        auto ore = std::make_shared<Ore>(c.kind);
        // A second module with plain strings as input, because its warning can then show the input
        // as readable text. The furnace's module below takes pointers, so only the number of its
        // warnings is checked.
        ConversionModule<std::string, std::string> named(
            f.host, [](const std::string& k) { return k; }, [](std::string) {}, [](std::string) {},
            c.recipes);
        named.Convert(c.kind, c.kind);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
        EXPECT_FALSE(named.IsWorks());
        // Removes the first module's warning, so the size checked next belongs to the furnace's
        // module alone.
        log.Clear();
        f.module->Convert(ore, ore->Matcher());
        EXPECT_EQ(log.Size(), 1u);
        EXPECT_FALSE(f.module->IsWorks());
        // A refusal comes before the start: nothing is consumed and no callback is raised.
        EXPECT_TRUE(f.journal.empty());
    }
}

TEST(ConversionModule, TheMessageShowsEngineObjectsByName) {
    SceneHarness harness;
    RegisterEngineComponents();
    GameObject* object = harness.GetScene().CreateGameObject("Bench");
    Host* host = object->AddComponent<Host>();
    Resource* rock = harness.GetScene().CreateGameObject("Rock")->AddComponent<Resource>();
    ConversionModule<std::string, Ref<Resource>> module(
        host, [](const std::string&) { return Ref<Resource>(); }, [](Ref<Resource>) {}, [](Ref<Resource>) {},
        Recipes({{"Sand", "Glass"}}));
    LogCapture log;
    module.Convert(rock, "Rock");
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Config with matcher of input Rock (magicshop::Resource) not found."), 1)
        << (log.Texts(LogLevel::Warning).empty() ? "" : log.Texts(LogLevel::Warning)[0]);
}

TEST(ConversionModule, BreakingAConversionMakesNoOutputAndFreesTheModule) {
    Furnace f;
    f.Convert("Ore");
    f.harness.StepSeconds(0.5);
    f.module->BreakConversion();
    EXPECT_FALSE(f.module->IsWorks());
    // Brings the time to 1.5 seconds, past the end of the work, to show that the broken conversion
    // does not finish later.
    f.harness.StepSeconds(1.0);
    // There is no "stopped" entry: breaking does not raise ConversionStoppedCallback, so code that
    // must react to a break cannot rely on it.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"started", "consumed Ore"}));
    f.Convert("Sand");
    EXPECT_TRUE(f.module->IsWorks());
}

TEST(ConversionModule, AConversionCutOffWithItsContainerFreesTheModule) {
    Furnace f;
    f.Convert("Ore");
    // Switching the object off ends the conversion at once. The module must notice this itself, or
    // it would go on refusing new work after the object is active again.
    f.object->SetActive(false);
    EXPECT_FALSE(f.module->IsWorks());
    f.object->SetActive(true);
    LogCapture log;
    f.Convert("Sand");
    // An empty log means that the "Conversion is run now" refusal did not occur.
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_TRUE(f.module->IsWorks());
}

TEST(ConversionModule, MissingFunctionsAreReportedAndSkipped) {
    SceneHarness harness(0.1f);
    RegisterEngineComponents();
    Host* host = harness.GetScene().CreateGameObject("Bench")->AddComponent<Host>();
    LogCapture log;
    Module module(host, nullptr, nullptr, nullptr, Recipes({{"Ore", "Ingot"}}));
    // One warning for each of the three missing functions, given when the module is built.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object is null."), 3);
    int stopped = 0;
    module.ConversionStoppedCallback.Subscribe([&] { ++stopped; });
    module.Convert(std::make_shared<Ore>("Ore"), "Ore");
    harness.StepSeconds(0.15);  // a work time of 0: done on the next frame
    // The conversion runs to its end and announces the stop although nothing could consume the
    // input, make an output or receive it.
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(module.IsWorks());

    // Replaced functions are the ones used next.
    std::vector<std::string> got;
    module.ReplaceOutputCreator([](const std::string& key) { return std::make_shared<Ore>(key); });
    module.ReplaceOutputHandler([&](std::shared_ptr<Ore> out) { got.push_back(out->kind); });
    // Replaces the whole list, so "Ore" now leads to Gold and the Ingot recipe is gone. The input
    // consumer is still missing, which does not hold up the conversion.
    module.RefreshConversionConfigs(Recipes({{"Ore", "Gold"}}));
    module.Convert(std::make_shared<Ore>("Ore"), "Ore");
    harness.StepSeconds(0.15);
    EXPECT_EQ(got, (std::vector<std::string>{"Gold"}));
}
