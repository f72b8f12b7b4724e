/*
 * Builds save declarations from one to four arguments. Each constructor sets only what it is
 * given, leaves the rest to the default member initializers in the header, and records its
 * argument count in constructorId_.
 */
#include "core/saveload/DataAttribute.h"

namespace magicshop {

// DataAttribute("name") therefore means JSON storage, no encoding and ConstructorID 1.
DataAttribute::DataAttribute(std::string fileName) : fileName_(std::move(fileName)), constructorId_(1) {}

DataAttribute::DataAttribute(std::string fileName, SaveLoadType saveLoadType)
    : fileName_(std::move(fileName)), saveLoadType_(saveLoadType), constructorId_(2) {}

DataAttribute::DataAttribute(std::string fileName, SaveLoadType saveLoadType, EncryptionType encryptionType)
    : fileName_(std::move(fileName)),
      saveLoadType_(saveLoadType),
      encryptionType_(encryptionType),
      constructorId_(3) {}

DataAttribute::DataAttribute(std::string fileName, SaveLoadType saveLoadType, EncryptionType encryptionType,
                             PlayerPrefsMode playerPrefsMode)
    : fileName_(std::move(fileName)),
      saveLoadType_(saveLoadType),
      encryptionType_(encryptionType),
      playerPrefsMode_(playerPrefsMode),
      constructorId_(4) {}

}  // namespace magicshop
