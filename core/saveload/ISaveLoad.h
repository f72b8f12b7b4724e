#pragma once
#include <memory>
#include <string>

#include "core/saveload/IEncryption.h"
#include "core/saveload/PlayerPrefsMode.h"
#include "core/saveload/SaveRecord.h"

namespace magicshop {

// A storage backend. The file backends ignore the key-value layout mode.
class ISaveLoad {
public:
    virtual ~ISaveLoad() = default;
    virtual bool TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                         PlayerPrefsMode playerPrefsMode) = 0;
    virtual bool TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                         PlayerPrefsMode playerPrefsMode) = 0;

    // Another backend; the system sets it, no backend reads it.
    std::shared_ptr<ISaveLoad> Converter;
};

}  // namespace magicshop
