#pragma once

namespace magicshop {

// Where a record is stored.
enum class SaveLoadType {
    PlayerPrefs = 0,  // the platform's persistent key-value store
    Json = 1,         // a JSON text file
    Xml = 2,          // an XML file
};

}  // namespace magicshop
