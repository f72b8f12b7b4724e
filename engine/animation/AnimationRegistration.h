#pragma once

namespace engine {

// Registers the animation types files can name: the "Animator" component and the
// "AnimatorController" asset type. Called (more than once is harmless) before loading files.
void RegisterAnimationTypes();

}  // namespace engine
