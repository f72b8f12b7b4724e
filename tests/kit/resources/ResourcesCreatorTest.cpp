/*
 * Exercises the creator that turns a resource type into a live pooled item. A table maps the type
 * to a pool kind, the pooler supplies an object of that kind, and the creator returns the resource
 * component found on it. The tests follow this path through success, a type missing from the table
 * and an object without the component, then give items back. The registry and the pooler are
 * shared, so each test builds its own scene before creating anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/base/LogCapture.h"
#include "kit/resources/ResourcesCreator.h"
#include "tests/kit/resources/ResourceFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::resources_test;

namespace {

// Crystal has no entry, which the test for an unknown kind relies on.
SerializedDictionary<ResourceType, PooledObjectType> Matching() {
    SerializedDictionary<ResourceType, PooledObjectType> matching;
    matching.Add(ResourceType("Potion"), kPotionKind);
    matching.Add(ResourceType("Herb"), kHerbKind);
    matching.Add(ResourceType("Dust"), kPlainKind);  // a pool whose objects are no resources
    return matching;
}

// What finds the creator in the registry.
struct Caller {
    virtual ~Caller() = default;
};

std::shared_ptr<ResourcesCreator> Registered() {
    // The caller is a local that serves just this lookup; the result comes back through the shared
    // pointer passed beside it.
    Caller caller;
    std::shared_ptr<ResourcesCreator> found;
    MC::Instance()->GetSingleComponent(&caller, found, false);
    return found;
}

}  // namespace

TEST(ResourcesCreator, RegistersItselfAndALaterCreatorReplacesTheEarlier) {
    ResourceScene s;
    std::shared_ptr<ResourcesCreator> first = ResourcesCreator::Create(Matching());
    EXPECT_EQ(Registered(), first);
    std::shared_ptr<ResourcesCreator> second = ResourcesCreator::Create(Matching());
    // The first creator is still alive through its local pointer, so this shows a real replacement
    // in the registry and not an entry that merely expired.
    EXPECT_EQ(Registered(), second);
    // The registry keeps the creator alive for those who find it there.
    std::weak_ptr<ResourcesCreator> kept = second;
    second.reset();
    EXPECT_FALSE(kept.expired());
}

TEST(ResourcesCreator, TakesAnActiveItemOfTheKindFromItsPool) {
    ResourceScene s;
    auto creator = ResourcesCreator::Create(Matching());
    const Pool& potions = *s.pooler->FindPool(kPotionKind);
    // Read before the request, because the object at index 0 is the one handed out and the pool no
    // longer holds it afterwards.
    GameObject* head = potions.ObjectAt(0).Get();

    IBaseResource* potion = nullptr;
    ASSERT_TRUE(creator->TryGet(ResourceType("Potion"), potion));
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->CacheSceneObject(), head);
    EXPECT_EQ(potion->CacheTransform(), head->transform());
    EXPECT_TRUE(head->ActiveSelf());
    EXPECT_EQ(potion->Type(), ResourceType("Potion"));
    // Two potions were pooled and one is out, which leaves one.
    EXPECT_EQ(potions.Count(), 1u);

    IBaseResource* herb = creator->Get(ResourceType("Herb"));
    ASSERT_NE(herb, nullptr);
    EXPECT_EQ(herb->Type().Value(), "Herb");
}

TEST(ResourcesCreator, AKindMissingFromTheTableIsAWarningForTryGetAndAnErrorForGet) {
    ResourceScene s;
    auto creator = ResourcesCreator::Create(Matching());
    const std::string message = "typesMatching not contains definition for Crystal";
    {
        LogCapture log;
        // Starts as a valid pointer, so the null found below proves that a failed TryGet clears
        // its output instead of leaving the old value.
        IBaseResource* found = s.LooseItem("Leftover");
        EXPECT_FALSE(creator->TryGet(ResourceType("Crystal"), found));
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{message});
        // Together with the text check this rules out a second message at another level.
        EXPECT_EQ(log.Size(), 1u);
    }
    {
        LogCapture log;
        EXPECT_EQ(creator->Get(ResourceType("Crystal")), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{message});
        EXPECT_EQ(log.Size(), 1u);
    }
}

TEST(ResourcesCreator, AnObjectWithoutTheComponentIsNoResource) {
    ResourceScene s;
    auto creator = ResourcesCreator::Create(Matching());
    const Pool& plain = *s.pooler->FindPool(kPlainKind);
    GameObject* book = plain.ObjectAt(0).Get();
    EXPECT_EQ(creator->GetModule().ObjectDoesntContainsComponent(),
              "Object doesn`t contains Interface for IBaseResource.");
    {
        LogCapture log;
        IBaseResource* found = nullptr;
        EXPECT_FALSE(creator->TryGet(ResourceType("Dust"), found));
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"Object doesn`t contains Interface for IBaseResource."});
        // The object taken stays out of the pool.
        EXPECT_EQ(plain.Count(), 0u);
        EXPECT_TRUE(book->ActiveSelf());
    }
    {
        LogCapture log;
        // The single book is already out, so this request starts with an empty pool; the result is
        // still null, and without any log entry.
        EXPECT_EQ(creator->Get(ResourceType("Dust")), nullptr);
        EXPECT_EQ(log.Size(), 0u) << "Get says nothing about a missing component";
    }
}

TEST(ResourcesCreator, DestroyGivesTheItemBackToItsPool) {
    ResourceScene s;
    auto creator = ResourcesCreator::Create(Matching());
    IBaseResource* potion = creator->Get(ResourceType("Potion"));
    ASSERT_NE(potion, nullptr);
    GameObject* object = potion->CacheSceneObject();
    const Pool& potions = *s.pooler->FindPool(kPotionKind);

    creator->Destroy(object);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(potions.Count(), 2u);
    EXPECT_TRUE(potions.Contains(*object));
    // The pool's own warnings apply.
    LogCapture log;
    // The object is already back in the pool, so a second return must only warn and not store it
    // twice.
    creator->Destroy(object);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"The pool already contains the target."});
    // Reused, the item still reports its own object and transform.
    for (int i = 0; i < 2; ++i) creator->Get(ResourceType("Potion"));
    // The pool held two potions and the loop took both, so the returned object is certainly in use
    // again when its cached pointers are checked.
    EXPECT_EQ(potion->CacheSceneObject(), object);
    EXPECT_EQ(potion->CacheTransform(), object->transform());
}

TEST(ResourcesCreator, TheGenericModuleMakesAnyComponentByAnyKey) {
    ResourceScene s;
    // This is the template in the creation namespace, not the class used above. Here the key is a
    // plain int and the component a concrete class, so the table sends 7 to the herb pool and has
    // nothing for 8.
    creation::ResourcesCreator<Resource, int>::Matching byNumber;
    byNumber.Add(7, kHerbKind);
    creation::ResourcesCreator<Resource, int> module(byNumber);
    Resource* herb = nullptr;
    ASSERT_TRUE(module.TryGetResource(7, herb));
    EXPECT_EQ(herb->type.Value(), "Herb");
    // The component's type name goes into the message, so it says Resource here and IBaseResource
    // for the module inside the other creator.
    EXPECT_EQ(module.ObjectDoesntContainsComponent(), "Object doesn`t contains Interface for Resource.");
    LogCapture log;
    EXPECT_EQ(module.GetResource(8), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"typesMatching not contains definition for 8"});
}
