/*
 * Isolates tests from two pieces of process-wide state, the MC instance and the storage path: both
 * are reset before and after a test, and the directory made in between is deleted at the end.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/registry/MC.h"
#include "engine/storage/Storage.h"

namespace bootstrap_test {

// A fresh registry and a fresh, empty data directory for each test.
class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        magicshop::MC::RemoveInstance();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magicshop-bootstrap-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so pattern holds the real,
        // unique path only after this call has succeeded.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        engine::Storage::SetPersistentDataPath(directory);
    }
    void TearDown() override {
        magicshop::MC::RemoveInstance();
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }
    std::string SavePath() const { return engine::Storage::Combine(directory, "vemraconfig.slsy"); }
    std::string ReadSave() const { return ReadFile(SavePath()); }
    static std::string ReadFile(const std::string& path) {
        std::string text;
        engine::Storage::ReadAllText(path, text);
        return text;
    }

    std::string directory;
};

}  // namespace bootstrap_test
