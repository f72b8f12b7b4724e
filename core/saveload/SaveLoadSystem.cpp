/*
 * Routes each record to the backend and encoder its type declares. Save and Load both start with
 * FindData, which caches the declaration by type and creates the backend and encoder it names, so
 * the lookups that follow normally find them. Backends and encoders are shared by all record types
 * that declare the same kind.
 */
#include "core/saveload/SaveLoadSystem.h"

#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/Json.h"
#include "core/saveload/NoneEncryption.h"
#include "core/saveload/PlayerPrefs.h"
#include "core/saveload/Xml.h"
#include "engine/base/Log.h"

namespace magicshop {

SaveLoadSystem::SaveLoadSystem() {
    // Room for one entry per storage type and per encoding type.
    saveLoad_.reserve(3);
    encryption_.reserve(2);
}

void SaveLoadSystem::EnsureEncryption(EncryptionType type) {
    if (encryption_.count(type) > 0) return;
    std::shared_ptr<IEncryption> encoder;
    if (type == EncryptionType::Binary) {
        encoder = std::make_shared<BinaryEncryption>();
    } else {
        // Every value other than Binary gets the pass-through encoder.
        encoder = std::make_shared<NoneEncryption>();
    }
    encryption_.emplace(type, std::move(encoder));
}

void SaveLoadSystem::EnsureSaveLoad(SaveLoadType type) {
    if (saveLoad_.count(type) > 0) return;
    std::shared_ptr<ISaveLoad> backend;
    switch (type) {
        case SaveLoadType::Json:
            backend = std::make_shared<Json>();
            break;
        case SaveLoadType::Xml:
            backend = std::make_shared<Xml>();
            break;
        case SaveLoadType::PlayerPrefs:
            backend = std::make_shared<PlayerPrefs>();
            break;
    }
    // A value outside the enumeration matches no case and adds no entry; Save and Load then find
    // no backend and return false.
    if (!backend) return;
    // The JSON backend is the converter of the others (the text form every record has).
    auto json = saveLoad_.find(SaveLoadType::Json);
    if (json != saveLoad_.end()) backend->Converter = json->second;
    saveLoad_.emplace(type, std::move(backend));
}

// The returned pointer stays valid when more types are added, because an unordered_map does not
// move its elements on rehashing. A type without a declaration is not cached, so each attempt to
// save or load it warns again.
const Data* SaveLoadSystem::FindData(std::type_index type, ReadDeclaration declaration) {
    auto it = types_.find(type);
    if (it != types_.end()) return &it->second;
    if (declaration == nullptr) {
        engine::Log::Warning(kAttributeNotFound);
        return nullptr;
    }
    Data data = Data::From(declaration());
    // Both are created before the declaration is cached, since a cached type returns early above
    // and skips this step.
    EnsureEncryption(data.encryptionType);
    EnsureSaveLoad(data.saveLoadType);
    return &types_.emplace(type, std::move(data)).first->second;
}

bool SaveLoadSystem::Save(std::type_index type, ReadDeclaration declaration, ISaveRecord& record) {
    const Data* data = FindData(type, declaration);
    if (data == nullptr) return false;
    auto backend = saveLoad_.find(data->saveLoadType);
    auto encoder = encryption_.find(data->encryptionType);
    if (backend == saveLoad_.end() || encoder == encryption_.end()) return false;
    return backend->second->TrySave(record, data->FileName, *encoder->second, data->playerPrefsMode);
}

// Takes the same route as Save. When it returns false from here, before a backend is called, the
// record is left as it was.
bool SaveLoadSystem::Load(std::type_index type, ReadDeclaration declaration, ISaveRecord& record) {
    const Data* data = FindData(type, declaration);
    if (data == nullptr) return false;
    auto backend = saveLoad_.find(data->saveLoadType);
    auto encoder = encryption_.find(data->encryptionType);
    if (backend == saveLoad_.end() || encoder == encryption_.end()) return false;
    return backend->second->TryLoad(record, data->FileName, *encoder->second, data->playerPrefsMode);
}

}  // namespace magicshop
