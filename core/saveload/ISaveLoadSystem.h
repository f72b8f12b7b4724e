#pragma once
#include <typeindex>

#include "core/saveload/DataAttribute.h"
#include "core/saveload/SaveRecord.h"

namespace magicshop {

// Saves and loads whole records. A record type declares where and how it is stored with a static
// GetDataAttribute() (see DataAttribute); a type without one is refused with the warning "The
// attribute was not found.". TryLoad replaces the record with what was read (or with a default
// record when nothing could be read).
class ISaveLoadSystem {
public:
    virtual ~ISaveLoadSystem() = default;

    template <typename T>
    bool TrySave(T& data) {
        SaveRecord<T> record(data);
        return Save(typeid(T), DeclarationReader<T>(), record);
    }
    template <typename T>
    bool TryLoad(T& data) {
        SaveRecord<T> record(data);
        return Load(typeid(T), DeclarationReader<T>(), record);
    }

protected:
    using ReadDeclaration = DataAttribute (*)();
    // `declaration` is null for a type without a declaration; it is called once per type.
    virtual bool Save(std::type_index type, ReadDeclaration declaration, ISaveRecord& record) = 0;
    virtual bool Load(std::type_index type, ReadDeclaration declaration, ISaveRecord& record) = 0;

private:
    template <typename T>
    static ReadDeclaration DeclarationReader() {
        if constexpr (HasDataAttribute<T>) {
            return [] { return DataAttribute(T::GetDataAttribute()); };
        } else {
            return nullptr;
        }
    }
};

}  // namespace magicshop
