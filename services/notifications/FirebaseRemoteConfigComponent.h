#pragma once
#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"

namespace magicshop {

// The place of remote configuration in the scene. No remote configuration is fetched or applied,
// and the component does not register itself.
class FirebaseRemoteConfigComponent : public engine::Component, public ISingleComponent {
public:
    FirebaseRemoteConfigComponent() { RequestFrameCalls(0); }
};

}  // namespace magicshop
