#pragma once
#include <string>
#include <string_view>

namespace engine {

// The id of a parameter or state name: 32-bit FNV-1a, the same in every run.
int AnimatorHash(std::string_view name);
// The same id, and the name is remembered so that a message about the id can name it
// (Animator::StringToHash and the controllers' parameters go through this).
int AnimatorHashRemembered(std::string_view name);
// The remembered name of `hash`; empty when none is known.
std::string AnimatorHashName(int hash);

}  // namespace engine
