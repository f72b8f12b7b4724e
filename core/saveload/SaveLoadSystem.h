#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/saveload/Data.h"
#include "core/saveload/IEncryption.h"
#include "core/saveload/ISaveLoad.h"
#include "core/saveload/ISaveLoadSystem.h"

namespace magicshop {

// Reads each record type's declaration once, creates each backend and encoder on first use, and
// hands the record to the declared backend with the declared encoder.
class SaveLoadSystem final : public ISaveLoadSystem {
public:
    SaveLoadSystem();

    static constexpr const char* kAttributeNotFound = "The attribute was not found.";

protected:
    bool Save(std::type_index type, ReadDeclaration declaration, ISaveRecord& record) override;
    bool Load(std::type_index type, ReadDeclaration declaration, ISaveRecord& record) override;

private:
    // The type's cached declaration, read on first use; null (with a warning) when it has none.
    const Data* FindData(std::type_index type, ReadDeclaration declaration);
    void EnsureEncryption(EncryptionType type);
    void EnsureSaveLoad(SaveLoadType type);

    std::unordered_map<std::type_index, Data> types_;
    std::unordered_map<SaveLoadType, std::shared_ptr<ISaveLoad>> saveLoad_;
    std::unordered_map<EncryptionType, std::shared_ptr<IEncryption>> encryption_;
};

}  // namespace magicshop
