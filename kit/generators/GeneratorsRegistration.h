#pragma once

namespace magicshop {

// Registers the kit's generator components ("ResourcesGenerator", "ResourcesDestroyer") under
// their class names for scene and template files. More than one call is harmless.
void RegisterGeneratorComponents();

}  // namespace magicshop
