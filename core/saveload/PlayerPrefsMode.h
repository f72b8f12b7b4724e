#pragma once

namespace magicshop {

// Layout of a record in the key-value store: one entry per field, or one entry holding its JSON.
enum class PlayerPrefsMode { PlayerPrefs = 0, PlayerPrefsToJson = 1 };

}  // namespace magicshop
