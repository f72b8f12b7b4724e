#pragma once

namespace magicshop {

// How a record's text is encoded before it is stored.
enum class EncryptionType { None = 0, Binary = 1 };

}  // namespace magicshop
