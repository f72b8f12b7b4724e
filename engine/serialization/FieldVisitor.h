#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class FieldVisitor;

// A record that can be written and read field by field. One Fields() function per record serves
// saved games, scene and asset files, template copies and inspectors.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual void Fields(FieldVisitor& visitor) = 0;
};

// Hooks a container implements to convert itself around writing and reading (for example a
// dictionary kept as a list of key/value entries on disk).
class SerializationCallbacks {
public:
    virtual ~SerializationCallbacks() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

// What a reference field refers to.
enum class ReferenceKind { GameObject, Component, Asset };

// A field that refers to another engine object by id. Readers hand the id to a resolver and bind
// the target once the whole file is read; writers write ReferencedId() (0 for none).
class ReferenceField {
public:
    virtual ~ReferenceField() = default;
    virtual ReferenceKind Kind() const = 0;
    // Readable name of the type the field accepts, for error messages.
    virtual std::string ExpectedType() const = 0;
    virtual int ReferencedId() const = 0;
    // Binds the field to `target` (nullptr clears it); false when the target has the wrong type.
    virtual bool Bind(Object* target) = 0;
};

// Resolves reference ids once a file has been read completely.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // `path` names where the field stands ("Shelf/ShelfZone.storage"), for error messages.
    virtual void Defer(int id, std::unique_ptr<ReferenceField> field, std::string path) = 0;
    // A container read from the file wants its after-read hook. A resolver that binds references
    // later runs the hook once they are bound (a dictionary of references must be rebuilt from
    // bound entries); by default it runs at once.
    virtual void DeferAfterRead(SerializationCallbacks& hooks) { hooks.OnAfterDeserialize(); }
};

// Walks the fields of a record. The same Fields() code reads (IsReading) or writes.
// Names are member names; inside a list an element is visited with an empty name.
// A reader leaves a field untouched when the member is missing, and records an error (readers'
// Errors()) when it has the wrong type.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual bool IsReading() const = 0;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, std::int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;

    // A nested object: BeginRecord returns false (and the caller skips it) when reading and the
    // member is missing or not an object.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // A list: count is the number of elements (written; or read, and then the caller resizes).
    virtual bool BeginList(std::string_view name, size_t& count) = 0;
    // Moves to element `index` of the open list.
    virtual void Element(size_t index) = 0;
    virtual void EndList() = 0;

    virtual void Reference(std::string_view name, std::unique_ptr<ReferenceField> field) = 0;
    // Runs a container's after-read hook: at once, or (readers with a reference resolver) once
    // the references read so far are bound.
    virtual void AfterRecordRead(SerializationCallbacks& hooks) { hooks.OnAfterDeserialize(); }

    // Where the visitor stands ("upgrades[2].level"), for messages.
    virtual std::string Path() const = 0;
};

// ---- Visiting values of any supported type -------------------------------------------------

inline void Visit(FieldVisitor& v, std::string_view name, bool& x) { v.Field(name, x); }
inline void Visit(FieldVisitor& v, std::string_view name, int& x) { v.Field(name, x); }
inline void Visit(FieldVisitor& v, std::string_view name, std::int64_t& x) { v.Field(name, x); }
inline void Visit(FieldVisitor& v, std::string_view name, float& x) { v.Field(name, x); }
inline void Visit(FieldVisitor& v, std::string_view name, double& x) { v.Field(name, x); }
inline void Visit(FieldVisitor& v, std::string_view name, std::string& x) { v.Field(name, x); }

// Enumerations are stored as their integer value.
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
void Visit(FieldVisitor& v, std::string_view name, E& e) {
    int x = static_cast<int>(e);
    v.Field(name, x);
    if (v.IsReading()) e = static_cast<E>(x);
}

// Records: anything with a Fields(FieldVisitor&) member. Containers that implement
// SerializationCallbacks get OnBeforeSerialize before writing and OnAfterDeserialize after reading.
template <typename R>
auto Visit(FieldVisitor& v, std::string_view name, R& record) -> decltype(record.Fields(v), void()) {
    if constexpr (std::is_base_of_v<SerializationCallbacks, R>) {
        if (!v.IsReading()) static_cast<SerializationCallbacks&>(record).OnBeforeSerialize();
    }
    if (v.BeginRecord(name)) {
        record.Fields(v);
        v.EndRecord();
        if constexpr (std::is_base_of_v<SerializationCallbacks, R>) {
            if (v.IsReading()) v.AfterRecordRead(static_cast<SerializationCallbacks&>(record));
        }
    }
}

// Shared records (null is written as an empty object and read back as a new record).
template <typename R>
auto Visit(FieldVisitor& v, std::string_view name, std::shared_ptr<R>& record)
    -> decltype(record->Fields(v), void()) {
    if (!record) record = std::make_shared<R>();
    Visit(v, name, *record);
}

template <typename T>
void Visit(FieldVisitor& v, std::string_view name, std::vector<T>& list) {
    size_t count = list.size();
    if (!v.BeginList(name, count)) return;
    if (v.IsReading()) list.resize(count);
    for (size_t i = 0; i < count; ++i) {
        v.Element(i);
        Visit(v, std::string_view{}, list[i]);
    }
    v.EndList();
}

}  // namespace engine
