#pragma once
#include <string>

#include "core/saveload/EncryptionType.h"
#include "core/saveload/PlayerPrefsMode.h"
#include "core/saveload/SaveLoadType.h"

namespace magicshop {

// A record type's save declaration: the name it is stored under, the backend and the encoding.
// A record declares it with a static member function:
//     static DataAttribute GetDataAttribute() { return DataAttribute("name", SaveLoadType::Json); }
class DataAttribute {
public:
    explicit DataAttribute(std::string fileName);
    DataAttribute(std::string fileName, SaveLoadType saveLoadType);
    DataAttribute(std::string fileName, SaveLoadType saveLoadType, EncryptionType encryptionType);
    DataAttribute(std::string fileName, SaveLoadType saveLoadType, EncryptionType encryptionType,
                  PlayerPrefsMode playerPrefsMode);

    // File name for the file backends, store key for the key-value backend.
    const std::string& FileName() const { return fileName_; }
    SaveLoadType GetSaveLoadType() const { return saveLoadType_; }
    EncryptionType GetEncryptionType() const { return encryptionType_; }
    PlayerPrefsMode GetPlayerPrefsMode() const { return playerPrefsMode_; }
    // Which constructor made the declaration (1 to 4, by number of arguments).
    int ConstructorID() const { return constructorId_; }

private:
    std::string fileName_;
    SaveLoadType saveLoadType_ = SaveLoadType::Json;
    EncryptionType encryptionType_ = EncryptionType::None;
    PlayerPrefsMode playerPrefsMode_ = PlayerPrefsMode::PlayerPrefsToJson;
    int constructorId_ = 1;
};

// Whether a record type carries a save declaration.
template <typename T>
concept HasDataAttribute = requires {
    { T::GetDataAttribute() } -> std::convertible_to<DataAttribute>;
};

}  // namespace magicshop
