#pragma once
// Engine-internal: XML reading and writing of records over pugixml. Game code uses XmlText
// (XmlText.h), which hides the library.
//
// A record is an element whose members are child elements named after them; a value is the
// element's text; a list is an element holding one <item> child per element, in order (an empty
// list is an empty element, a missing list no element at all). A reference is its id as text.
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/serialization/FieldVisitor.h"

namespace engine {

// Writes visited fields as children of `root`.
class XmlFieldWriter final : public FieldVisitor {
  public:
    explicit XmlFieldWriter(pugi::xml_node root);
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

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Reads visited fields from the children of `root`. Like the JSON reader: missing members are left
// untouched, wrong ones are collected in Errors() with their path and skipped, references go to
// the resolver.
class XmlFieldReader final : public FieldVisitor {
  public:
    explicit XmlFieldReader(pugi::xml_node root, ReferenceResolver* resolver = nullptr,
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
    std::string Path() const override;

    const std::vector<std::string>& Errors() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
