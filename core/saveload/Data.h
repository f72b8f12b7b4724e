#pragma once
#include <string>

#include "core/saveload/DataAttribute.h"

namespace magicshop {

// A record type's declaration as the save and load system keeps it once read.
struct Data {
    std::string FileName;
    SaveLoadType saveLoadType = SaveLoadType::Json;
    EncryptionType encryptionType = EncryptionType::None;
    PlayerPrefsMode playerPrefsMode = PlayerPrefsMode::PlayerPrefsToJson;
    int ConstructorID = 0;

    static Data From(const DataAttribute& attribute) {
        return Data{attribute.FileName(), attribute.GetSaveLoadType(), attribute.GetEncryptionType(),
                    attribute.GetPlayerPrefsMode(), attribute.ConstructorID()};
    }
};

}  // namespace magicshop
