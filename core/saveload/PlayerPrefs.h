#pragma once
#include "core/saveload/ISaveLoad.h"

namespace magicshop {

// Stores a record in the platform's persistent key-value store, either as one entry holding its
// encoded JSON text (key: the file name), or one entry per field.
//
// Per field, the key is "<field type>/<file name>/<field name>" and the value the field as text;
// only fields holding a single value (bool, integers, floating point, text) can be stored so;
// nested records and lists are left out with a warning.
class PlayerPrefs final : public ISaveLoad {
public:
    bool TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                 PlayerPrefsMode playerPrefsMode) override;
    bool TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                 PlayerPrefsMode playerPrefsMode) override;

    static constexpr const char* kNotSingleValue =
        "The field {0} of {1} holds more than one value; only the PlayerPrefsToJson layout stores it.";
    static constexpr const char* kNotConvertible =
        "The stored text \"{0}\" of {1} is not a {2}; the field is left as it was.";
};

}  // namespace magicshop
