/*
 * Turns a save's file name into its path under the persistent data directory.
 */
#include "core/saveload/SLPath.h"

#include "engine/storage/Storage.h"

namespace magicshop {

std::string SLPath::GetPath(std::string_view fileName) {
    return engine::Storage::Combine(engine::Storage::PersistentDataPath(), fileName);
}

}  // namespace magicshop
