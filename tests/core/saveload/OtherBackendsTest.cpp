/*
 * Saves and loads sample records through the shared SLComponent, with XML files and the key-value
 * store as targets. Each round trip also looks at the raw stored form, since a matching save and
 * load could hide a changed format. The failure cases show where the targets differ: a failed XML
 * load keeps the record, a missing preferences entry resets it, and a single bad field is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveLoadFixtures.h"
#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/PlayerPrefs.h"
#include "core/saveload/SLComponent.h"
#include "engine/storage/KeyValueStore.h"

using namespace magicshop;
using namespace saveload_test;
using engine::LogLevel;

namespace {

using XmlBinary = Sample<SaveLoadType::Xml, EncryptionType::Binary>;
using XmlPlain = Sample<SaveLoadType::Xml, EncryptionType::None>;

struct XmlPlainFile : XmlPlain {
    static DataAttribute GetDataAttribute() { return DataAttribute("plain.xml", SaveLoadType::Xml); }
};

using XmlTest = DataDirectoryTest;

TEST_F(XmlTest, RoundTripsWithEveryLineEncoded) {
    XmlBinary saved = XmlBinary::Filled(4);
    ASSERT_TRUE(SLComponent::Instance()->TrySave(saved));
    std::vector<std::string> lines;
    ASSERT_TRUE(engine::Storage::ReadAllLines(PathOf("sample.xml"), lines));
    // Guards the loop, which would pass on an empty list, and the access to lines[0] after it.
    ASSERT_GT(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    std::string firstLine;
    ASSERT_TRUE(BinaryEncryption().Decode(lines[0], firstLine));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(firstLine.rfind("<?xml", 0), 0u) << firstLine;

    XmlBinary loaded;
    ASSERT_TRUE(SLComponent::Instance()->TryLoad(loaded));
    EXPECT_TRUE(loaded.SameAs(saved));
    // Loading leaves the encoded file as it was.
    std::vector<std::string> after;
    engine::Storage::ReadAllLines(PathOf("sample.xml"), after);
    EXPECT_EQ(after, lines);
}

TEST_F(XmlTest, WithoutEncodingTheFileIsTheXmlDocument) {
    XmlPlainFile saved;
    saved.count = 12;
    ASSERT_TRUE(SLComponent::Instance()->TrySave(saved));
    std::string document = Read("plain.xml");
    EXPECT_NE(document.find("<count>12</count>"), std::string::npos) << document;
    XmlPlainFile loaded;
    ASSERT_TRUE(SLComponent::Instance()->TryLoad(loaded));
    EXPECT_EQ(loaded.count, 12);
}

TEST_F(XmlTest, MissingOrUndecodableFilesAreReportedAndLeaveTheRecord) {
    // Filled with known values so that a load that wrote to the record before failing would show.
    XmlBinary record = XmlBinary::Filled(2);
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(record));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Could not find file"));
    EXPECT_EQ(record.count, 2);

    // The first line is valid, "3C00" being "<". "XYZ" is neither hex nor of even length, and the
    // expected message shows that the length is checked first.
    Write("sample.xml", "3C00\nXYZ\n");
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(record));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        std::string(BinaryEncryption::kOddLength) + "\n\nmagicshop::BinaryEncryption\n"),
              1);
    EXPECT_EQ(Read("sample.xml"), "3C00\nXYZ\n");
}

using PrefsJson = Sample<SaveLoadType::PlayerPrefs, EncryptionType::Binary>;
// The PlayerPrefs mode stores each field under its own key, built from type, record name and field
// name, as in int/fields/count.
struct PrefsFields : Sample<SaveLoadType::PlayerPrefs, EncryptionType::None> {
    static DataAttribute GetDataAttribute() {
        return DataAttribute("fields", SaveLoadType::PlayerPrefs, EncryptionType::None,
                             PlayerPrefsMode::PlayerPrefs);
    }
};

using PlayerPrefsTest = DataDirectoryTest;

TEST_F(PlayerPrefsTest, OneEntryHoldsTheEncodedJson) {
    PrefsJson saved = PrefsJson::Filled(6);
    ASSERT_TRUE(SLComponent::Instance()->TrySave(saved));
    std::string stored = engine::KeyValueStore::Shared().GetString("sample.prefs");
    // "{" is 7B00 and the quote is 2200, so the start of the JSON object is recognisable without
    // decoding the rest.
    EXPECT_EQ(stored.rfind("7B002200", 0), 0u) << "the hex of {\"";
    EXPECT_TRUE(Exists("preferences.json")) << "the store is written at once";

    PrefsJson loaded;
    ASSERT_TRUE(SLComponent::Instance()->TryLoad(loaded));
    EXPECT_TRUE(loaded.SameAs(saved));

    engine::KeyValueStore::Shared().DeleteKey("sample.prefs");
    // Non-default values make the reset visible: the load reports failure, yet the record ends up
    // equal to a default one, unlike a failed XML load.
    loaded = PrefsJson::Filled(1);
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(loaded)) << "a missing entry reads as the empty text";
    EXPECT_TRUE(loaded.SameAs(PrefsJson()));
}

TEST_F(PlayerPrefsTest, OneEntryPerSingleValueField) {
    PrefsFields saved;
    saved.count = 9;
    saved.ratio = 0.5f;
    saved.name = "nine";
    ASSERT_TRUE(SLComponent::Instance()->TrySave(saved));
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    EXPECT_EQ(store.GetString("int/fields/count"), "9");
    EXPECT_EQ(store.GetString("float/fields/ratio"), "0.5");
    EXPECT_EQ(store.GetString("std::string/fields/name"), "nine");
    // The field table does not fit a single value, so it is left out with one warning while the
    // save as a whole still succeeds.
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        engine::FormatMessage(PlayerPrefs::kNotSingleValue, {"table", "PrefsFields"})),
              1);

    // Replaces the stored "9" with text that is no int, leaving the other entries intact.
    store.SetString("int/fields/count", "nine");
    log.Clear();
    PrefsFields loaded;
    // A value that is neither the saved 9 nor a usual default, so that finding it afterwards
    // proves the field was left untouched.
    loaded.count = -3;
    ASSERT_TRUE(SLComponent::Instance()->TryLoad(loaded)) << "a field that does not convert is skipped";
    EXPECT_EQ(loaded.count, -3);
    EXPECT_EQ(loaded.ratio, 0.5f);
    EXPECT_EQ(loaded.name, "nine");
    EXPECT_EQ(log.Count(LogLevel::Warning, engine::FormatMessage(PlayerPrefs::kNotConvertible,
                                                                 {"nine", "int/fields/count", "int"})),
              1);
}

}  // namespace
