#pragma once
#include "core/saveload/ISaveLoad.h"

namespace magicshop {

// Stores a record as an XML document in one file, every line encoded on its own. The file always
// holds the encoded form: lines are encoded and decoded in memory, and the file is replaced
// atomically.
class Xml final : public ISaveLoad {
public:
    bool TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                 PlayerPrefsMode playerPrefsMode) override;
    // A missing file, a line that does not decode or a document that does not parse is logged and
    // gives false; the record is then left as it was.
    bool TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                 PlayerPrefsMode playerPrefsMode) override;
};

}  // namespace magicshop
