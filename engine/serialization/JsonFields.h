#pragma once
// Engine-internal: JSON reading and writing of records over nlohmann-json. Game code uses
// JsonText (JsonText.h), which hides the library.
#include <nlohmann/json.hpp>

#include "engine/serialization/FieldVisitor.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// Writes visited fields into a JSON value, members in the order visited.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter();
    bool IsReading() const override { return false; }
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, std::int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, size_t& count) override;
    void Element(size_t index) override;
    void EndList() override;
    void Reference(std::string_view name, std::unique_ptr<ReferenceField> field) override;
    std::string Path() const override;

    // The written value; the root is an object.
    OrderedJson& Result();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Reads visited fields from a JSON value. Errors (wrong types) are collected with their path;
// reading goes on past them, leaving such fields untouched. References go to the resolver; with
// no resolver a non-zero reference is an error.
class JsonFieldReader final : public FieldVisitor {
public:
    explicit JsonFieldReader(const OrderedJson& root, ReferenceResolver* resolver = nullptr,
                             std::string pathPrefix = {});
    bool IsReading() const override { return true; }
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, std::int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, size_t& count) override;
    void Element(size_t index) override;
    void EndList() override;
    void Reference(std::string_view name, std::unique_ptr<ReferenceField> field) override;
    void AfterRecordRead(SerializationCallbacks& hooks) override;
    std::string Path() const override;

    const std::vector<std::string>& Errors() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
