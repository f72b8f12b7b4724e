#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// What a backend needs of the record it saves or loads, whatever the record's type.
class ISaveRecord {
public:
    virtual ~ISaveRecord() = default;
    // The caller's record, to be written.
    virtual engine::Serializable& Current() = 0;
    // A new record with its defaults, to read into; made afresh by every call.
    virtual engine::Serializable& Fresh() = 0;
    // The caller's record becomes the one last read into Fresh().
    virtual void CommitFresh() = 0;
    // The caller's record becomes a record with its defaults (all references empty).
    virtual void ResetToDefault() = 0;
    // The type's own name without namespaces or template arguments ("ProjectData"): the XML
    // root element.
    virtual std::string ShortTypeName() const = 0;
};

// Any record with a Fields(visitor) function, seen as a Serializable whose hooks are the record's.
template <typename T>
class SaveRecord final : public ISaveRecord {
public:
    explicit SaveRecord(T& data) : data_(data), current_(&data) {}

    engine::Serializable& Current() override { return current_; }
    engine::Serializable& Fresh() override {
        fresh_ = std::make_unique<T>();
        freshView_ = View(fresh_.get());
        return freshView_;
    }
    void CommitFresh() override {
        if (fresh_) data_ = std::move(*fresh_);
        fresh_.reset();
    }
    void ResetToDefault() override { data_ = T(); }
    std::string ShortTypeName() const override {
        std::string name = engine::TypeNameOf<T>();
        name = name.substr(0, name.find('<'));  // a template's name without its arguments
        size_t colon = name.rfind(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

private:
    class View final : public engine::Serializable, public engine::SerializationCallbacks {
    public:
        explicit View(T* record = nullptr) : record_(record) {}
        void Fields(engine::FieldVisitor& visitor) override { record_->Fields(visitor); }
        void OnBeforeSerialize() override {
            if constexpr (std::is_base_of_v<engine::SerializationCallbacks, T>) record_->OnBeforeSerialize();
        }
        void OnAfterDeserialize() override {
            if constexpr (std::is_base_of_v<engine::SerializationCallbacks, T>) record_->OnAfterDeserialize();
        }

    private:
        T* record_;
    };

    T& data_;
    View current_;
    std::unique_ptr<T> fresh_;
    View freshView_;
};

}  // namespace magicshop
