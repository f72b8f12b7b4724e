#pragma once
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/zones/IReceiver.h"

namespace magicshop {

// Takes resource items: backpacks, fixed storages, the destroyer, the boxer.
class IResourceReceiver : public IReceiver<IBaseResource, ResourceType> {};

}  // namespace magicshop
