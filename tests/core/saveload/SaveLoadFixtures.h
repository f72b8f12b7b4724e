/*
 * Gives the save and load tests a directory of their own and records to store in it. The fixture
 * creates the directory before a test and deletes it afterwards, and its helpers resolve bare file
 * names inside it. A record's template arguments choose its backend, encoding and file name, so a
 * test fills one, saves it, loads a second and compares the two.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/collections/SerializedDictionary.h"
#include "core/saveload/DataAttribute.h"
#include "engine/base/LogCapture.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/storage/Storage.h"

namespace saveload_test {

// Points the persistent data directory at a fresh temporary directory for one test.
class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string and afterwards holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-saveload-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        engine::Storage::SetPersistentDataPath(directory);
    }
    void TearDown() override {
        // The storage path outlives the fixture, so it is replaced before the directory it points
        // to is deleted.
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }
    std::string PathOf(const std::string& name) const { return engine::Storage::Combine(directory, name); }
    std::string Read(const std::string& name) const {
        std::string text;
        engine::Storage::ReadAllText(PathOf(name), text);
        return text;
    }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::Storage::WriteAllText(PathOf(name), text));
    }
    bool Exists(const std::string& name) const { return engine::Storage::Exists(PathOf(name)); }

    std::string directory;
    engine::LogCapture log;
};

// A record for each backend and encoding.
template <magicshop::SaveLoadType Backend, magicshop::EncryptionType Encoding>
struct Sample {
    int count = 0;
    float ratio = 0;
    std::string name;
    magicshop::SerializedDictionary<int, int> table;

    // The encoding matters only for Json: Json with Binary gives sample.slsy, Json otherwise
    // plain.json.
    static constexpr const char* kFileName =
        Backend == magicshop::SaveLoadType::Json
            ? (Encoding == magicshop::EncryptionType::Binary ? "sample.slsy" : "plain.json")
            : (Backend == magicshop::SaveLoadType::Xml ? "sample.xml" : "sample.prefs");
    static magicshop::DataAttribute GetDataAttribute() {
        return magicshop::DataAttribute(kFileName, Backend, Encoding);
    }
    // The visiting order is the member order in the stored text, which the tests compare
    // literally.
    void Fields(engine::FieldVisitor& visitor) {
        Visit(visitor, "count", count);
        Visit(visitor, "ratio", ratio);
        Visit(visitor, "name", name);
        Visit(visitor, "table", table);
    }
    // Filled(3) gives count 3, ratio 0.75 and the table {3: 6, -1: 7}. Quarters are exact in a
    // float, so SameAs can compare ratios with !=. The quotes and the é make the name need
    // escaping and non-ASCII handling.
    static Sample Filled(int seed) {
        Sample s;
        s.count = seed;
        s.ratio = 0.25f * static_cast<float>(seed);
        s.name = "shop \"" + std::to_string(seed) + "\" é";
        s.table.Add(seed, seed * 2);
        s.table.Add(-1, 7);
        return s;
    }
    bool SameAs(const Sample& o) const {
        if (count != o.count || ratio != o.ratio || name != o.name || table.Count() != o.table.Count())
            return false;
        // With equal counts and unique keys, finding each pair of one table in the other proves
        // them equal in any order.
        for (const auto& [k, v] : table) {
            int other = 0;
            if (!o.table.TryGetValue(k, other) || other != v) return false;
        }
        return true;
    }
};

using JsonBinary = Sample<magicshop::SaveLoadType::Json, magicshop::EncryptionType::Binary>;
using JsonPlain = Sample<magicshop::SaveLoadType::Json, magicshop::EncryptionType::None>;

}  // namespace saveload_test
