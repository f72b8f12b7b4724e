/*
 * Hashes names to ids and keeps a process-wide, mutex-guarded table that leads from a remembered
 * id back to its name.
 */
#include "engine/animation/AnimatorHash.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// Ids are computed once by their users (at construction), so the lock is rarely taken.
struct HashNames {
    std::mutex mutex;
    std::unordered_map<int, std::string> names;
};

HashNames& Names() {
    static HashNames names;
    return names;
}

}  // namespace

int AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Unsigned, so that bytes above 127 are not sign-extended and ids agree across platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorHashRemembered(std::string_view name) {
    int hash = AnimatorHash(name);
    HashNames& names = Names();
    std::lock_guard<std::mutex> lock(names.mutex);
    // On a collision the first remembered name stays.
    names.names.try_emplace(hash, name);
    return hash;
}

std::string AnimatorHashName(int hash) {
    HashNames& names = Names();
    std::lock_guard<std::mutex> lock(names.mutex);
    auto it = names.names.find(hash);
    return it == names.names.end() ? std::string() : it->second;
}

}  // namespace engine
