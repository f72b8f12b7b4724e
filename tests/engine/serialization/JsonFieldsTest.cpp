/*
 * Tests how the JSON field reader and writer treat object references, lists and the path named in
 * error messages. A reference is stored as an integer id: while reading, 0 binds null at once, and
 * another id goes to a resolver together with its path, to be bound later. Two fakes record what
 * happens, one noting each Bind and the other each deferred reference. Records and lists that were
 * opened have to be closed in reverse order, since closing one takes its part off the path.
 */
#include "engine/serialization/JsonFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// What the fake references saw.
struct Bindings {
    // A null entry means that a reference was cleared. Deferred references leave no entry, as
    // nothing in these tests binds them.
    std::vector<Object*> bound;
};

// The reader and writer take ownership of the field and may destroy it before the test looks. What
// it saw therefore goes into a Bindings object that the test owns.
class FakeReference final : public ReferenceField {
  public:
    FakeReference(Bindings& bindings, int id) : bindings_(bindings), id_(id) {}
    ReferenceKind Kind() const override { return ReferenceKind::Component; }
    std::string ExpectedType() const override { return "ShelfZone"; }
    // This id matters for writing. The reading tests pass 0 and get their ids from the JSON
    // instead.
    int ReferencedId() const override { return id_; }
    bool Bind(Object* target) override {
        bindings_.bound.push_back(target);
        return true;
    }

  private:
    Bindings& bindings_;
    int id_;
};

class RecordingResolver final : public ReferenceResolver {
  public:
    struct Deferred {
        int id;
        std::string path;
        bool hasField;
    };
    // Only the fact that a field came along is kept. The field itself is destroyed when the call
    // is over, so a deferred reference stays unbound here.
    void Defer(int id, std::unique_ptr<ReferenceField> field, std::string path) override {
        deferred.push_back({id, std::move(path), field != nullptr});
    }
    std::vector<Deferred> deferred;
};

TEST(JsonFieldsTest, ReferencesGoToTheResolverWithTheFieldPathAndZeroBindsNothing) {
    OrderedJson json = OrderedJson::parse(R"({"storage":12,"none":0,"targets":[5,0,7],"bad":"x"})");
    Bindings bindings;
    RecordingResolver resolver;
    JsonFieldReader reader(json, &resolver, "Shelf/ShelfZone");

    reader.Reference("storage", std::make_unique<FakeReference>(bindings, 0));
    reader.Reference("none", std::make_unique<FakeReference>(bindings, 0));
    reader.Reference("missing", std::make_unique<FakeReference>(bindings, 0));
    size_t count = 0;
    ASSERT_TRUE(reader.BeginList("targets", count));
    // The zero in the middle counts as an element. Ids therefore keep their place in the JSON, and
    // 7 is reported as targets[2], not targets[1].
    ASSERT_EQ(count, 3u);
    for (size_t i = 0; i < count; ++i) {
        reader.Element(i);
        // List elements have no name, so the empty name stands for the element chosen by the
        // Element call before it.
        reader.Reference("", std::make_unique<FakeReference>(bindings, 0));
    }
    reader.EndList();
    reader.Reference("bad", std::make_unique<FakeReference>(bindings, 0));

    // Of the seven references offered, three are deferred, two bind null, one is missing from the
    // JSON and one is an error.
    ASSERT_EQ(resolver.deferred.size(), 3u);
    EXPECT_EQ(resolver.deferred[0].id, 12);
    EXPECT_EQ(resolver.deferred[0].path, "Shelf/ShelfZone.storage");
    EXPECT_EQ(resolver.deferred[1].id, 5);
    EXPECT_EQ(resolver.deferred[1].path, "Shelf/ShelfZone.targets[0]");
    EXPECT_EQ(resolver.deferred[2].id, 7);
    EXPECT_EQ(resolver.deferred[2].path, "Shelf/ShelfZone.targets[2]");
    for (const auto& d : resolver.deferred) EXPECT_TRUE(d.hasField);
    // "none" and targets[1] were cleared; "missing" was left alone.
    EXPECT_EQ(bindings.bound, (std::vector<Object*>{nullptr, nullptr}));
    EXPECT_EQ(reader.Errors(),
              (std::vector<std::string>{"Shelf/ShelfZone.bad: expected a reference id, found a string"}));
}

TEST(JsonFieldsTest, AReferenceWithoutAResolverIsAnError) {
    OrderedJson json = OrderedJson::parse(R"({"storage":12,"none":0})");
    Bindings bindings;
    JsonFieldReader reader(json);
    reader.Reference("storage", std::make_unique<FakeReference>(bindings, 0));
    reader.Reference("none", std::make_unique<FakeReference>(bindings, 0));
    // The id 12 cannot be turned into an object without a resolver. A 0 needs none, so it is still
    // cleared and accounts for the single Bind. With no root name given, the path is the bare
    // member name.
    EXPECT_EQ(reader.Errors(), (std::vector<std::string>{"storage: a reference needs a resolver"}));
    EXPECT_EQ(bindings.bound.size(), 1u);
}

TEST(JsonFieldsTest, WriterWritesReferencedIdsAndTracksItsPath) {
    Bindings bindings;
    JsonFieldWriter writer;
    writer.Reference("storage", std::make_unique<FakeReference>(bindings, 12));
    // The count passes through the same argument in both directions: the writer is given it, while
    // the reader fills it in.
    size_t count = 2;
    ASSERT_TRUE(writer.BeginList("shelves", count));
    for (size_t i = 0; i < count; ++i) {
        writer.Element(i);
        ASSERT_TRUE(writer.BeginRecord(""));
        EXPECT_EQ(writer.Path(), "shelves[" + std::to_string(i) + "]");
        // The first element has id 0, which is written like any other number and not left out.
        writer.Reference("target", std::make_unique<FakeReference>(bindings, static_cast<int>(i)));
        writer.EndRecord();
    }
    writer.EndList();
    EXPECT_EQ(writer.Path(), "");
    EXPECT_EQ(writer.Result().dump(), R"({"storage":12,"shelves":[{"target":0},{"target":1}]})");
}

TEST(JsonFieldsTest, ReaderPathFollowsRecordsAndListElements) {
    OrderedJson json = OrderedJson::parse(R"({"levelDb":{"shelves":[{},{"slots":[1,2]}]}})");
    JsonFieldReader reader(json, nullptr, "Level");
    EXPECT_EQ(reader.Path(), "Level");
    ASSERT_TRUE(reader.BeginRecord("levelDb"));
    size_t count = 0;
    ASSERT_TRUE(reader.BeginList("shelves", count));
    // Elements need not be visited from the start. Index 0 is skipped, and the path still names
    // the real position.
    reader.Element(1);
    ASSERT_TRUE(reader.BeginRecord(""));
    ASSERT_TRUE(reader.BeginList("slots", count));
    reader.Element(0);
    EXPECT_EQ(reader.Path(), "Level.levelDb.shelves[1].slots[0]");
    reader.EndList();
    reader.EndRecord();
    // Closing the inner list and record leads back to the outer list's current element, which
    // stays in the path until that list is closed as well.
    EXPECT_EQ(reader.Path(), "Level.levelDb.shelves[1]");
    reader.EndList();
    reader.EndRecord();
    EXPECT_EQ(reader.Path(), "Level");
    // Missing nested members are skipped without an error.
    EXPECT_FALSE(reader.BeginRecord("playerDb"));
    EXPECT_FALSE(reader.BeginList("upgrades", count));
    EXPECT_TRUE(reader.Errors().empty());
}

}  // namespace
}  // namespace engine
