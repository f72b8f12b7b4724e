#pragma once

namespace magicshop {

// Registers the production types for scene, template and asset files: the components
// "CommonResourceGenerator", "RandomResourceGenerator", "CanvasCameraTracker" and
// "GeneratorProgressBar", and the asset type "ResourcesCreatorConfig". More than one call is
// harmless.
void RegisterProductionComponents();

}  // namespace magicshop
